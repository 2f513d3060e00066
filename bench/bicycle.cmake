wheelie_bench(bench_bicycle SOURCES ${CMAKE_CURRENT_LIST_DIR}/bicycle_ride.cpp ${CMAKE_SOURCE_DIR}/apps/wheelie/AllocationCounter.cpp
              LIBS wheelie_content)
