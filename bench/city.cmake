wheelie_bench(bench_city SOURCES ${CMAKE_CURRENT_LIST_DIR}/city_traffic.cpp ${CMAKE_SOURCE_DIR}/apps/wheelie/AllocationCounter.cpp
              LIBS wheelie_content)
# Call stacks of the heap allocations the warm city ride still makes.
add_executable(city_alloc_trace ${CMAKE_CURRENT_LIST_DIR}/city_alloc_trace.cpp)
target_link_libraries(city_alloc_trace PRIVATE wheelie_content)
target_link_options(city_alloc_trace PRIVATE -rdynamic)
target_include_directories(city_alloc_trace PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(city_alloc_trace PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
