# The game's folders from the bottom up. Each is a static library that links only the folders
# before it; a source may include the platform API and the folders at or below its own. A call
# that must go up goes through a small interface declared in the lower folder
# (track/TrackRunRules.h, track/TrackRace.h). Only the app reaches into the engine, and the engine
# includes nothing of the game.
set(SWERVE_GAME_LAYERS helpers content track run prizes menus scenes app)

# The parts of src/ the check tells apart, bottom up: its folders, the engine's two halves apart.
set(SWERVE_SOURCE_PARTS platform engine/core engine/sdl ${SWERVE_GAME_LAYERS} web)

# The part of src/ a path inside it belongs to: engine/core/Engine.h is in engine/core,
# track/Wave.h in track.
function(swerve_source_part path out)
  string(REGEX MATCH "^engine/[^/]+/|^[^/]+/" part "${path}")
  string(REGEX REPLACE "/$" "" part "${part}")
  set(${out} "${part}" PARENT_SCOPE)
endfunction()

# Why an include from one part of src/ into another goes against the order, or nothing when it
# may.
function(swerve_layer_problem from to out)
  set(problem "")
  string(REGEX MATCH "^[^/]+" from_folder "${from}")
  string(REGEX MATCH "^[^/]+" to_folder "${to}")
  list(FIND SWERVE_GAME_LAYERS "${from_folder}" own_layer)
  list(FIND SWERVE_GAME_LAYERS "${to_folder}" target_layer)
  if(from_folder STREQUAL "engine")
    if(target_layer GREATER_EQUAL 0)
      set(problem "the engine depends on nothing of the game")
    endif()
  elseif(own_layer GREATER_EQUAL 0)
    if(to_folder STREQUAL "engine" AND NOT from_folder STREQUAL "app")
      set(problem "game code sees only platform/ (only app/ drives the engine)")
    elseif(target_layer GREATER own_layer)
      set(problem "${from_folder}/ is built below ${to_folder}/")
    endif()
  endif()
  set(${out} "${problem}" PARENT_SCOPE)
endfunction()

# Every include in src/ of a path in a folder, as "source>included", both relative to src/.
function(swerve_collect_includes source_dir out)
  set(found "")
  get_filename_component(source_dir "${source_dir}" ABSOLUTE)
  file(GLOB_RECURSE sources ${source_dir}/src/*.h ${source_dir}/src/*.cpp)
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${source_dir}/src ${source})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND found "${relative}>${included}")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Checks every include of src/ against the layers; fails with one line per include that goes
# the wrong way. Runs when the build is configured and again on every build.
function(swerve_check_layers source_dir)
  swerve_collect_includes(${source_dir} includes)
  set(problems "")
  foreach(entry IN LISTS includes)
    string(REPLACE ">" ";" pair "${entry}")
    list(GET pair 0 source)
    list(GET pair 1 included)
    swerve_source_part(${source} from)
    swerve_source_part(${included} to)
    swerve_layer_problem("${from}" "${to}" problem)
    if(problem)
      string(APPEND problems "  src/${source} includes ${included}: ${problem}\n")
    endif()
  endforeach()
  if(problems)
    string(REPLACE ";" " " order "${SWERVE_GAME_LAYERS}")
    message(FATAL_ERROR "Includes against the order of the game's folders (bottom up: ${order}):\n${problems}"
                        "A call that must go up goes through a small interface declared in the lower folder.")
  endif()
endfunction()

# Prints the parts of src/ bottom up, each with the parts its sources include (and how many
# include lines) and the parts the check lets it include: the order as the check sees it.
function(swerve_print_layer_graph source_dir)
  swerve_collect_includes(${source_dir} includes)
  set(edges "")
  foreach(entry IN LISTS includes)
    string(REPLACE ">" ";" pair "${entry}")
    list(GET pair 0 source)
    list(GET pair 1 included)
    swerve_source_part(${source} from)
    swerve_source_part(${included} to)
    list(APPEND edges "${from}>${to}")
  endforeach()
  set(text "The parts of src/ bottom up: what each includes (include lines), and what the check lets it include\n")
  foreach(from IN LISTS SWERVE_SOURCE_PARTS)
    set(included "")
    set(allowed "")
    foreach(to IN LISTS SWERVE_SOURCE_PARTS)
      set(lines ${edges})
      list(FILTER lines INCLUDE REGEX "^${from}>${to}$")
      list(LENGTH lines count)
      swerve_layer_problem("${from}" "${to}" problem)
      if(count GREATER 0)
        set(mark "")
        if(problem)
          set(mark " REFUSED")
        endif()
        list(APPEND included "${to} ${count}${mark}")
      endif()
      if(NOT problem)
        list(APPEND allowed "${to}")
      endif()
    endforeach()
    list(JOIN included ", " included)
    list(JOIN allowed " " allowed)
    string(LENGTH "${from}" width)
    math(EXPR pad "12 - ${width}")
    string(REPEAT " " ${pad} padding)
    string(APPEND text "  ${from}${padding}includes    ${included}\n"
                       "              may include ${allowed}\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${text}")
endfunction()

# Script mode: cmake -DSWERVE_SOURCE_DIR=<repo> -P cmake/SwerveLayers.cmake checks the sources;
# with -DSWERVE_LAYER_GRAPH=ON it prints the graph of the parts instead.
if(CMAKE_SCRIPT_MODE_FILE AND SWERVE_SOURCE_DIR)
  if(SWERVE_LAYER_GRAPH)
    swerve_print_layer_graph(${SWERVE_SOURCE_DIR})
  else()
    swerve_check_layers(${SWERVE_SOURCE_DIR})
  endif()
endif()
