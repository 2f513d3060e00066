# Not a Google Benchmark: the ride under a profiler (see ride_profile.cpp and profile_step.py).
add_executable(ride_profile ${CMAKE_CURRENT_LIST_DIR}/ride_profile.cpp)
target_link_libraries(ride_profile PRIVATE wheelie_game)
target_include_directories(ride_profile PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(ride_profile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
