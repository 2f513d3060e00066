# The race-room server under load: 100 rooms of four scripted clients on loopback.
add_executable(bench_rooms_load ${CMAKE_CURRENT_LIST_DIR}/rooms_load.cpp)
target_link_libraries(bench_rooms_load PRIVATE wheelie_server game_race_rooms Threads::Threads)
target_include_directories(bench_rooms_load PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(bench_rooms_load PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
