# The game program telling where its warm ride still allocates (see ride_alloc_sites.cpp).
add_executable(wheelie_alloc_sites ${CMAKE_SOURCE_DIR}/apps/wheelie/main.cpp ${CMAKE_CURRENT_LIST_DIR}/ride_alloc_sites.cpp)
target_link_libraries(wheelie_alloc_sites PRIVATE wheelie_game)
target_link_options(wheelie_alloc_sites PRIVATE -rdynamic)
set_target_properties(wheelie_alloc_sites PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
