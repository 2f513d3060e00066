wheelie_bench(bench_ui_canvas SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_canvas.cpp LIBS engine_app)
