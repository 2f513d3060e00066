# Not a Google Benchmark: the ride under a profiler (see ride_profile.cpp and profile_step.py).
add_executable(ride_profile ${CMAKE_CURRENT_LIST_DIR}/ride_profile.cpp)
target_link_libraries(ride_profile PRIVATE wheelie_game)
target_include_directories(ride_profile PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(ride_profile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
# Call stacks of the heap allocations a warm ride still makes.
add_executable(ride_alloc_trace ${CMAKE_CURRENT_LIST_DIR}/ride_alloc_trace.cpp)
target_link_libraries(ride_alloc_trace PRIVATE wheelie_game)
target_link_options(ride_alloc_trace PRIVATE -rdynamic)
target_include_directories(ride_alloc_trace PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(ride_alloc_trace PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
