wheelie_bench(bench_ride SOURCES ${CMAKE_CURRENT_LIST_DIR}/ride_headless.cpp ${CMAKE_SOURCE_DIR}/apps/wheelie/AllocationCounter.cpp
              LIBS wheelie_content)
