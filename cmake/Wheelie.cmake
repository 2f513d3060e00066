# Small helpers shared by every CMakeLists in the tree.
include(GoogleTest)

# WHEELIE_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (`make sanitize`, build-asan/). Undefined behaviour stops the test at its first report instead
# of scrolling past. GCC leaves float-to-int overflow out of "undefined"; the game turns many
# floats into whole numbers (coins, metres, gauge steps), so it is named here.
# -O1 keeps the physics tests quick while the reports still point at lines.
option(WHEELIE_SANITIZE "build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(WHEELIE_SANITIZE)
  set(WHEELIE_SANITIZERS address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=${WHEELIE_SANITIZERS} -fno-sanitize-recover=undefined,float-cast-overflow
                      -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=${WHEELIE_SANITIZERS})
  # With the sanitizers at -O1, GCC 12 finds "maybe uninitialized" members inside libstdc++'s own
  # <regex> (a function holding only a std::regex_search draws ten of them), so that check is
  # left to the optimised build, which runs it on the same code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

# WHEELIE_FUZZ=ON (`make fuzz`, build-fuzz/, clang only) builds the libFuzzer targets in fuzz/.
# Every library they reach is built with coverage and ASan/UBSan; only the fuzz programs link
# libFuzzer's main, so nothing else of the tree should be built in that folder.
option(WHEELIE_FUZZ "build the fuzz targets with libFuzzer, ASan and UBSan (clang)" OFF)
if(WHEELIE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "WHEELIE_FUZZ needs clang (libFuzzer); configure with -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -O1 -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# wheelie_add_subdirs(BASE a b c): add BASE/a, BASE/b ... where they have a CMakeLists.txt.
function(wheelie_add_subdirs base)
  foreach(sub ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${base}/${sub}/CMakeLists.txt)
      add_subdirectory(${base}/${sub})
    endif()
  endforeach()
endfunction()

# The exit code of a test program whose every test skipped itself (GtestSkipMain.cpp); ctest
# entries that run a whole program set it as SKIP_RETURN_CODE, so they show as skipped.
set(WHEELIE_TEST_SKIP_CODE 77)

# GoogleTest's main with that exit code; every test program links it instead of GTest::gtest_main.
function(wheelie_test_main)
  if(NOT TARGET wheelie_gtest_main)
    add_library(wheelie_gtest_main STATIC ${PROJECT_SOURCE_DIR}/cmake/GtestSkipMain.cpp)
    target_link_libraries(wheelie_gtest_main PUBLIC GTest::gtest)
  endif()
endfunction()

# wheelie_test(NAME SOURCES a.cpp b.cpp LIBS x y [XVFB] [SCREEN WxH]): a GoogleTest program run
# by ctest. XVFB tests run on an X server of their own (Xvfb, on a SCREEN of that size, 1280x720 when not given) and
# are left out when it is not there; they carry the label xvfb, so `ctest -LE xvfb` runs the
# headless rest.
function(wheelie_test name)
  cmake_parse_arguments(T "XVFB" "SCREEN" "SOURCES;LIBS" ${ARGN})
  wheelie_test_main()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest wheelie_gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(NOT T_SCREEN)
    set(T_SCREEN 1280x720)
  endif()
  if(T_XVFB)
    find_program(XVFB Xvfb)
    if(XVFB)
      add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/cmake/OwnXServer.sh ${T_SCREEN}x24 $<TARGET_FILE:${name}>)
      # Each program has its own X server (OwnXServer.sh); one at a time still, so the window tests
      # do not slow each other's frames.
      set_tests_properties(${name} PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb LABELS xvfb
                                              SKIP_RETURN_CODE ${WHEELIE_TEST_SKIP_CODE})
    endif()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                                                                 SKIP_RETURN_CODE ${WHEELIE_TEST_SKIP_CODE})
  endif()
endfunction()

# wheelie_bench(NAME SOURCES ... LIBS ...): a Google Benchmark program in build/bench.
function(wheelie_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
