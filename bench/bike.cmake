# The bike's own cost per physics step beside the frame loop around it, on the test fixture ride.
wheelie_bench(bench_bike SOURCES ${CMAKE_CURRENT_LIST_DIR}/bike_ride.cpp LIBS game_bike)
target_include_directories(bench_bike PRIVATE ${CMAKE_SOURCE_DIR}/tests/game/bike)
