# Frames per second of the showcase in a 1280x720 window; run it under xvfb-run or on a desktop.
wheelie_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_showcase.cpp LIBS wheelie_content engine_app engine_render)
