# The endless run for ten minutes headless, and a minute's recording played back.
wheelie_bench(bench_endless SOURCES ${CMAKE_CURRENT_LIST_DIR}/endless_ride.cpp ${CMAKE_SOURCE_DIR}/apps/wheelie/AllocationCounter.cpp
              LIBS wheelie_game)
target_compile_definitions(bench_endless PRIVATE WHEELIE_BINARY="$<TARGET_FILE:wheelie>")
add_dependencies(bench_endless wheelie)
