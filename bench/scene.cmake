wheelie_bench(bench_scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_frame_loop.cpp LIBS engine_app)
