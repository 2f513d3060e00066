wheelie_bench(bench_city SOURCES ${CMAKE_CURRENT_LIST_DIR}/city_traffic.cpp ${CMAKE_SOURCE_DIR}/apps/wheelie/AllocationCounter.cpp
              LIBS wheelie_content)
