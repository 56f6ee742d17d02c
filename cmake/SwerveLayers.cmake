# The parts of src/ from the bottom up. platform/ is the API the game is written against and
# includes only itself. The engine implements it: engine/core/ headless, engine/sdl/ the window
# on top of it; the engine includes nothing of the game. The game's folders follow, each a static
# library that links only the folders before it: a source may include the platform API and the
# folders at or below its own, and a call that must go up goes through a small interface declared
# in the lower folder (track/TrackRunRules.h, track/TrackRace.h). Only the app reaches into the
# engine. web/ is the page's main, the top: it may include everything, and nothing includes it.
set(SWERVE_GAME_LAYERS helpers content track run prizes menus scenes app)
set(SWERVE_SOURCE_PARTS platform engine/core engine/sdl ${SWERVE_GAME_LAYERS} web)

# The part of src/ a path inside it belongs to: engine/core/Engine.h is in engine/core,
# track/Wave.h in track.
function(swerve_source_part path out)
  string(REGEX MATCH "^engine/[^/]+/|^[^/]+/" part "${path}")
  string(REGEX REPLACE "/$" "" part "${part}")
  set(${out} "${part}" PARENT_SCOPE)
endfunction()

# Why an include from one part of src/ into another goes against the order, or nothing when it
# may. A part that is not in the order is passed over here: its sources fail on their own.
function(swerve_layer_problem from to out)
  set(problem "")
  list(FIND SWERVE_SOURCE_PARTS "${from}" from_index)
  list(FIND SWERVE_SOURCE_PARTS "${to}" to_index)
  list(FIND SWERVE_GAME_LAYERS "${from}" from_layer)
  list(FIND SWERVE_GAME_LAYERS "${to}" to_layer)
  if(from_index LESS 0 OR to_index LESS 0 OR from_index EQUAL to_index)
  elseif(from STREQUAL "platform")
    set(problem "platform/ is the API the game sees and includes only platform/")
  elseif(from MATCHES "^engine/" AND NOT to MATCHES "^(platform|engine/)")
    set(problem "the engine depends on nothing of the game")
  elseif(from STREQUAL "engine/core" AND to STREQUAL "engine/sdl")
    set(problem "engine/core/ is the headless engine, below the window's engine/sdl/")
  elseif(to STREQUAL "web")
    set(problem "web/ is the page's main, the top of the order: nothing includes it")
  elseif(from_layer GREATER_EQUAL 0 AND to MATCHES "^engine/" AND NOT from STREQUAL "app")
    set(problem "game code sees only platform/ (only app/ drives the engine)")
  elseif(to_index GREATER from_index)
    set(problem "${from}/ is built below ${to}/")
  endif()
  set(${out} "${problem}" PARENT_SCOPE)
endfunction()

# The sources of src/ (relative to it), and every include in them of a path in a folder, as
# "from>to>source>included": the parts of src/ of the source and of the included path, then both
# paths relative to src/.
function(swerve_collect_includes source_dir sources_out includes_out)
  set(found "")
  get_filename_component(source_dir "${source_dir}" ABSOLUTE)
  file(GLOB_RECURSE sources RELATIVE ${source_dir}/src ${source_dir}/src/*.h ${source_dir}/src/*.cpp)
  list(SORT sources)
  foreach(source IN LISTS sources)
    swerve_source_part(${source} from)
    file(STRINGS ${source_dir}/src/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
      swerve_source_part(${included} to)
      list(APPEND found "${from}>${to}>${source}>${included}")
    endforeach()
  endforeach()
  set(${sources_out} "${sources}" PARENT_SCOPE)
  set(${includes_out} "${found}" PARENT_SCOPE)
endfunction()

# Checks every include of src/ against the order; fails with one line per include that goes the
# wrong way and per source in a folder the order does not know. Runs when the build is configured
# and again on every build.
function(swerve_check_layers source_dir)
  swerve_collect_includes(${source_dir} sources includes)
  set(problems "")
  foreach(source IN LISTS sources)
    swerve_source_part(${source} part)
    list(FIND SWERVE_SOURCE_PARTS "${part}" index)
    if(index LESS 0)
      string(APPEND problems "  src/${source}: its folder has no place in the order (SWERVE_SOURCE_PARTS)\n")
    endif()
  endforeach()
  foreach(entry IN LISTS includes)
    string(REPLACE ">" ";" fields "${entry}")
    list(POP_FRONT fields from to source included)
    swerve_layer_problem("${from}" "${to}" problem)
    if(problem)
      string(APPEND problems "  src/${source} includes ${included}: ${problem}\n")
    endif()
  endforeach()
  if(problems)
    string(REPLACE ";" " " order "${SWERVE_SOURCE_PARTS}")
    message(FATAL_ERROR "Sources against the order of the folders of src/ (bottom up: ${order}):\n${problems}"
                        "A call that must go up goes through a small interface declared in the lower folder.")
  endif()
endfunction()

# Prints the parts of src/ bottom up, each with the parts its sources include (and how many
# include lines) and the parts the check lets it include: the order as the check sees it.
function(swerve_print_layer_graph source_dir)
  swerve_collect_includes(${source_dir} sources edges)
  list(TRANSFORM edges REPLACE "^([^>]*>[^>]*)>.*$" "\\1")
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
