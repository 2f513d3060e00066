# The leaderboard server under load; its own main reads --seconds and --clients.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(nlohmann_json 3 REQUIRED)
add_executable(bench_server_load ${CMAKE_CURRENT_LIST_DIR}/server_load.cpp)
target_link_libraries(bench_server_load PRIVATE wheelie_server wheelie_temp_postgres PkgConfig::HTTPLIB
                      nlohmann_json::nlohmann_json benchmark::benchmark)
target_include_directories(bench_server_load PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(bench_server_load PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# Health latency while a thousand slow clients are held; its own main reads --slow.
add_executable(bench_server_slow ${CMAKE_CURRENT_LIST_DIR}/server_slow.cpp)
target_link_libraries(bench_server_slow PRIVATE wheelie_server PkgConfig::HTTPLIB benchmark::benchmark)
target_include_directories(bench_server_slow PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(bench_server_slow PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
