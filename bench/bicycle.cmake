wheelie_bench(bench_bicycle SOURCES ${CMAKE_CURRENT_LIST_DIR}/bicycle_ride.cpp ${CMAKE_SOURCE_DIR}/apps/wheelie/AllocationCounter.cpp
              LIBS wheelie_content)
# Not a Google Benchmark: the same ride under a profiler (see bicycle_profile.cpp).
add_executable(bicycle_profile ${CMAKE_CURRENT_LIST_DIR}/bicycle_profile.cpp)
target_link_libraries(bicycle_profile PRIVATE wheelie_content)
target_include_directories(bicycle_profile PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(bicycle_profile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
