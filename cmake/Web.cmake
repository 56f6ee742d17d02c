# The browser build: WebAssembly and WebGL 2 with Debian's emscripten, from the same sources as
# the native build. tools/web configures it as
#   emcmake cmake -S . -B build-web -DCMAKE_PROJECT_INCLUDE=cmake/Web.cmake
# so this file runs at the end of the project() call, before the dependencies are found; the
# second half (swerve_web_targets) runs when the top-level CMakeLists.txt is done.
#
# The libraries that need compiling (SDL2, SQLite, GoogleTest, Google Benchmark) are built from
# Debian's sources by tools/install-web-dependencies into SWERVE_WEB_DEPS; the header-only ones
# come from the system's include folder through a folder that holds only them.
#
# Every executable but the page runs under node with the host's files (NODERAWFS): the unit tests,
# the benchmarks, and `swerve.js`, the headless game that the flow tests drive over pipes.
# The page (`page/swerve.js`, `.wasm`, `.data` beside `page/index.html`) is the game itself;
# cmake/WebPageFiles.cmake makes its files as they are served (tools/serve-page serves them).

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/Web.cmake is for the emscripten build (emcmake cmake ...)")
endif()

if(DEFINED ENV{SWERVE_WEB_DEPS})
  set(_swerve_default_web_deps "$ENV{SWERVE_WEB_DEPS}")
else()
  set(_swerve_default_web_deps "${CMAKE_SOURCE_DIR}/build-web/deps")
endif()
set(SWERVE_WEB_DEPS "${_swerve_default_web_deps}" CACHE PATH "Libraries built for WebAssembly by tools/install-web-dependencies")
set(SWERVE_WEB_PREFIX "${SWERVE_WEB_DEPS}/prefix")
if(NOT EXISTS "${SWERVE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${SWERVE_WEB_PREFIX}: run tools/install-web-dependencies")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${SWERVE_WEB_PREFIX}")

set(SQLite3_INCLUDE_DIR "${SWERVE_WEB_PREFIX}/include" CACHE PATH "")
set(SQLite3_LIBRARY "${SWERVE_WEB_PREFIX}/lib/libsqlite3.a" CACHE FILEPATH "")
set(SDL2_DIR "${SWERVE_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "")
set(GTest_DIR "${SWERVE_WEB_PREFIX}/lib/cmake/GTest" CACHE PATH "")
set(benchmark_DIR "${SWERVE_WEB_PREFIX}/lib/cmake/benchmark" CACHE PATH "")

# Package files for the header-only libraries, pointing at the folder that exposes only them.
set(_swerve_web_packages "${CMAKE_BINARY_DIR}/web-packages")
set(_swerve_headers "${SWERVE_WEB_PREFIX}/headers")
file(WRITE "${_swerve_web_packages}/nlohmann_json/nlohmann_jsonConfig.cmake"
  "if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${_swerve_headers}\")
endif()\n")
file(WRITE "${_swerve_web_packages}/fmt/fmtConfig.cmake"
  "if(NOT TARGET fmt::fmt)
  add_library(fmt::fmt INTERFACE IMPORTED)
  set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${_swerve_headers}\"
    INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
endif()\n")
file(WRITE "${_swerve_web_packages}/glm/glmConfig.cmake"
  "if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${_swerve_headers}\")
endif()\n")
foreach(_package nlohmann_json fmt glm)
  set(${_package}_DIR "${_swerve_web_packages}/${_package}" CACHE PATH "" FORCE)
endforeach()

# Exceptions are part of the game's error handling (bad saves, bad driver lines).
add_compile_options(-fexceptions)
# SDL's audio needs these two library functions; without them the page dies when it opens audio.
# (They are read from a file: the build tools would escape the "$" on a command line.)
file(WRITE "${CMAKE_BINARY_DIR}/web-library-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=4MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json")

# Node 20 refuses emcmake's default emulator flags, and its fetch cannot load a local wasm file.
set(SWERVE_NODE "/usr/bin/node" CACHE FILEPATH "node, which runs the WebAssembly tests")
set(CMAKE_CROSSCOMPILING_EMULATOR "${SWERVE_NODE};--no-experimental-fetch" CACHE STRING "" FORCE)

function(swerve_web_targets)
  # Executables run under node read and write the host's files and return their exit code.
  get_property(_targets DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      target_link_options(${_target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
    endif()
  endforeach()

  # The headless game as a program, for the flow tests (SWERVE_GAME=build-web/swerve-node).
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/swerve-node"
    CONTENT "#!/bin/sh\nexec ${SWERVE_NODE} --no-experimental-fetch --stack-size=4000 \"$<TARGET_FILE:swerve>\" \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

  # The page: the game with its assets packed, saves on IndexedDB, the driver callable from script.
  # (its own main() in place of app/main.cpp, on the same app library as the desktop game).
  file(GLOB _page_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/web/*.cpp")
  add_executable(swerve_page ${_page_sources})
  target_link_libraries(swerve_page PRIVATE swerve_app swerve_frontend SDL2::SDL2)
  set(_page "${CMAKE_BINARY_DIR}/page")
  set_target_properties(swerve_page PROPERTIES OUTPUT_NAME swerve RUNTIME_OUTPUT_DIRECTORY "${_page}")
  target_link_options(swerve_page PRIVATE -lidbfs.js -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
    "--preload-file=${SWERVE_ASSET_DIR}@/assets"
    "-sEXPORTED_FUNCTIONS=['_main','_swerve_driver','_swerve_set_display','_swerve_frame_times']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','cwrap','UTF8ToString']")
  set_property(TARGET swerve_page APPEND PROPERTY LINK_DEPENDS "${SWERVE_ASSET_DIR}/config.json")
  # The home-screen icon is the game's own, drawn by the game.
  add_custom_command(OUTPUT "${_page}/icon.png"
    COMMAND ${SWERVE_NODE} --no-experimental-fetch "$<TARGET_FILE:swerve>" --write-icon "${_page}/icon.png"
    DEPENDS swerve COMMENT "Drawing the page's icon")
  add_custom_target(swerve_page_icon DEPENDS "${_page}/icon.png")
  add_dependencies(swerve_page swerve_page_icon)
  # The files as served: hashed addresses, build.json, the service worker, compressed copies.
  find_program(SWERVE_GZIP gzip REQUIRED)
  find_program(SWERVE_BROTLI brotli)
  file(GLOB _page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/web/page/*")
  add_custom_command(OUTPUT "${_page}/build.json" "${_page}/index.html" "${_page}/service-worker.js"
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${CMAKE_SOURCE_DIR}/src/web/page" "-DPAGE=${_page}"
      "-DGZIP=${SWERVE_GZIP}" "-DBROTLI=$<$<BOOL:${SWERVE_BROTLI}>:${SWERVE_BROTLI}>"
      -P "${CMAKE_SOURCE_DIR}/cmake/WebPageFiles.cmake"
    DEPENDS swerve_page "$<TARGET_FILE:swerve_page>" "${_page}/icon.png" ${_page_files} "${CMAKE_SOURCE_DIR}/cmake/WebPageFiles.cmake"
    COMMENT "Hashing and compressing the page's files")
  add_custom_target(swerve_page_files ALL DEPENDS "${_page}/build.json")
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL swerve_web_targets)
