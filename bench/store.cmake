# Store writes per second and their latency with every write synced, and the import of a
# million keys (the progress file's reader comes from the game's progress tools).
wheelie_bench(bench_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/StoreBench.cpp LIBS engine_store wheelie_progress)
