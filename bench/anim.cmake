wheelie_bench(bench_anim SOURCES ${CMAKE_CURRENT_LIST_DIR}/anim_riders.cpp LIBS engine_app engine_anim)
