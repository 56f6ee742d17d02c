# Targets are made from folders, so that adding a source or test file needs no edit here.

function(swerve_add_library name)
  set(sources "")
  foreach(dir IN LISTS ARGN)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    # A subsystem that has no sources yet still links as a target.
    file(WRITE ${CMAKE_BINARY_DIR}/${name}_empty.cpp "// ${name} has no sources yet\n")
    add_library(${name} STATIC ${CMAKE_BINARY_DIR}/${name}_empty.cpp)
  endif()
  target_compile_definitions(${name} PUBLIC SWERVE_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
endfunction()

# The game's folders as libraries, bottom up (SWERVE_GAME_LAYERS): each links the one below, so
# that each sees exactly the folders under it. app/main.cpp is left to the executable.
function(swerve_add_game_layers)
  set(below swerve_engine_core)
  foreach(layer IN LISTS SWERVE_GAME_LAYERS)
    set(name swerve_${layer})
    swerve_add_library(${name} src/${layer})
    if(layer STREQUAL "app")
      get_target_property(app_sources ${name} SOURCES)
      list(FILTER app_sources EXCLUDE REGEX "/main\\.cpp$")
      set_property(TARGET ${name} PROPERTY SOURCES ${app_sources})
    endif()
    target_link_libraries(${name} PUBLIC ${below})
    add_dependencies(${name} swerve_layer_check)
    set(below ${name})
  endforeach()
endfunction()

# One test executable per folder of tests/ that holds tests, named after its path: tests/track/*.cpp
# becomes test_track, tests/engine/core/*.cpp test_engine_core, labelled the same way ("track",
# "engine_core"). The folders mirror src/. Files named *ProcessTest.cpp go into a
# test_<folder>_processes executable labelled "process": they start other processes, as every flow
# test ("flows") does with the game binary; the window's tests (tests/engine/sdl) are labelled
# "window". A build where none of these can run (WebAssembly under node) leaves them out by label:
# ctest -LE "flows|process|window".
set(SWERVE_WINDOW_TESTS "engine/sdl")

function(swerve_add_test_executable target folder label)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE swerve_app GTest::gtest GTest::gmock GTest::gtest_main)
  if(SWERVE_FRONTEND AND folder STREQUAL SWERVE_WINDOW_TESTS)
    target_link_libraries(${target} PRIVATE swerve_frontend)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    SWERVE_BINARY="$<TARGET_FILE:swerve>"
    SWERVE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SWERVE_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
  add_dependencies(${target} swerve)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS "${label}")
endfunction()

function(swerve_add_test_folders)
  file(GLOB_RECURSE all_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  # The page's tests (and the packages they install) are run by tools/web, not from here.
  list(FILTER all_test_sources EXCLUDE REGEX "/tests/web/")
  set(folders "")
  foreach(source IN LISTS all_test_sources)
    get_filename_component(dir ${source} DIRECTORY)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${dir})
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  foreach(folder IN LISTS folders)
    if(folder STREQUAL SWERVE_WINDOW_TESTS AND NOT SWERVE_FRONTEND)
      continue()
    endif()
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    string(REPLACE "/" "_" name ${folder})
    set(label ${name})
    if(folder STREQUAL SWERVE_WINDOW_TESTS)
      set(label window)
    endif()
    set(process_sources ${test_sources})
    list(FILTER process_sources INCLUDE REGEX "ProcessTest\\.cpp$")
    list(FILTER test_sources EXCLUDE REGEX "ProcessTest\\.cpp$")
    if(test_sources)
      swerve_add_test_executable(test_${name} ${folder} ${label} ${test_sources})
    endif()
    if(process_sources)
      swerve_add_test_executable(test_${name}_processes ${folder} process ${process_sources})
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
  # Shell-driven tests (whole-game flows through the real binary) live next to the C++ ones.
  file(GLOB_RECURSE shell_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.sh)
  list(FILTER shell_tests EXCLUDE REGEX "/tests/web/")
  foreach(script IN LISTS shell_tests)
    get_filename_component(test_name ${script} NAME_WE)
    add_test(NAME ${test_name} COMMAND bash ${script} $<TARGET_FILE:swerve> ${CMAKE_BINARY_DIR}/test-output)
    set_tests_properties(${test_name} PROPERTIES LABELS process)
  endforeach()
endfunction()

function(swerve_add_benchmarks)
  file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(source IN LISTS bench_sources)
    get_filename_component(bench_name ${source} NAME_WE)
    add_executable(${bench_name} ${source})
    target_link_libraries(${bench_name} PRIVATE swerve_app benchmark::benchmark)
    if(SWERVE_FRONTEND)
      # The render benchmark's bare yardstick talks to SDL and GL itself.
      target_link_libraries(${bench_name} PRIVATE swerve_frontend SDL2::SDL2 PkgConfig::GLESv2)
      target_include_directories(${bench_name} PRIVATE /usr/include/stb)
    endif()
    target_include_directories(${bench_name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/bench)
  endforeach()
endfunction()
