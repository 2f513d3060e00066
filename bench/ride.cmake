# The headless ride beside a bare-Bullet probe on the same course, and a ride's start.
wheelie_bench(bench_ride SOURCES ${CMAKE_CURRENT_LIST_DIR}/ride_headless.cpp ${CMAKE_SOURCE_DIR}/apps/wheelie/AllocationCounter.cpp
              LIBS wheelie_game)
pkg_check_modules(BULLET_PROBE REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(bench_ride PRIVATE PkgConfig::BULLET_PROBE)
