# Not a Google Benchmark: the ride (or the bare-Bullet probe beside it) under a profiler (see ride_profile.cpp and profile_step.py),
# or with the call stacks of the heap allocations a warm ride still makes (--allocations, which
# wants the program's own symbols exported for backtrace).
add_executable(ride_profile ${CMAKE_CURRENT_LIST_DIR}/ride_profile.cpp)
target_link_libraries(ride_profile PRIVATE wheelie_game)
pkg_check_modules(BULLET_PROFILE REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(ride_profile PRIVATE PkgConfig::BULLET_PROFILE)
target_link_options(ride_profile PRIVATE -rdynamic)
target_include_directories(ride_profile PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(ride_profile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
