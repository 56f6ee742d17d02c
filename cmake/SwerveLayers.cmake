# The game's folders from the bottom up. Each is a static library that links only the folders
# before it; a source may include the platform API and the folders at or below its own. A call
# that must go up goes through a small interface declared in the lower folder
# (track/TrackRunRules.h, track/TrackRace.h). Only the app reaches into the engine, and the engine
# includes nothing of the game.
set(SWERVE_GAME_LAYERS helpers content track run prizes menus scenes app)

# Checks every include of src/ against the layers; fails with one line per include that goes
# the wrong way. Runs when the build is configured and again on every build.
function(swerve_check_layers source_dir)
  set(problems "")
  file(GLOB_RECURSE sources ${source_dir}/src/*.h ${source_dir}/src/*.cpp)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${source_dir}/src ${source})
    string(REGEX MATCH "^[^/]+" folder "${relative}")
    if(folder STREQUAL "platform")
      continue()
    endif()
    list(FIND SWERVE_GAME_LAYERS ${folder} own_layer)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
      string(REGEX MATCH "^[^/]+" target "${included}")
      list(FIND SWERVE_GAME_LAYERS ${target} target_layer)
      if(folder STREQUAL "engine")
        if(target_layer GREATER_EQUAL 0)
          string(APPEND problems "  src/${relative} includes ${included}: the engine depends on nothing of the game\n")
        endif()
      elseif(own_layer GREATER_EQUAL 0)
        if(target STREQUAL "engine" AND NOT folder STREQUAL "app")
          string(APPEND problems "  src/${relative} includes ${included}: game code sees only platform/ (only app/ drives the engine)\n")
        elseif(target_layer GREATER own_layer)
          string(APPEND problems "  src/${relative} includes ${included}: ${folder}/ is built below ${target}/\n")
        endif()
      endif()
    endforeach()
  endforeach()
  if(problems)
    string(REPLACE ";" " " order "${SWERVE_GAME_LAYERS}")
    message(FATAL_ERROR "Includes against the order of the game's folders (bottom up: ${order}):\n${problems}"
                        "A call that must go up goes through a small interface declared in the lower folder.")
  endif()
endfunction()

# Script mode: cmake -DSWERVE_SOURCE_DIR=<repo> -P cmake/SwerveLayers.cmake
if(CMAKE_SCRIPT_MODE_FILE AND SWERVE_SOURCE_DIR)
  swerve_check_layers(${SWERVE_SOURCE_DIR})
endif()
