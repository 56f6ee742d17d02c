# The page's files as they are served, made after each link of the page (cmake/Web.cmake runs it):
#   cmake -DSOURCE=src/web/page -DPAGE=build-web/page -DGZIP=gzip [-DBROTLI=brotli] -P cmake/WebPageFiles.cmake
#
# - The large files (the game's script, its WebAssembly and its packed assets) and the page's own
#   script are addressed with their content's hash in the query (swerve.wasm?v=HASH), so a
#   browser may keep them for good; the page and its service worker carry the build's hash.
# - build.json lists each file's hash and its sizes, raw and compressed: the page's server chooses
#   the cache lifetime from it, the page counts its loading progress with it.
# - Each text or binary file that compresses gets a gzip copy beside it (FILE.gz) and, when brotli
#   is there, a brotli copy (FILE.br); the server sends whichever the browser accepts.

cmake_minimum_required(VERSION 3.21)

foreach(_variable SOURCE PAGE GZIP)
  if(NOT ${_variable})
    message(FATAL_ERROR "WebPageFiles.cmake needs -D${_variable}=...")
  endif()
endforeach()

# Files that keep their name and are looked up by it (the page, its manifest and icon, the worker).
set(_named index.html manifest.webmanifest icon.png service-worker.js build.json)
# Files addressed by their hash, in the order the page loads them.
set(_hashed swerve-page.js swerve.js swerve.wasm swerve.data)
set(_compressed index.html manifest.webmanifest service-worker.js build.json ${_hashed})

configure_file("${SOURCE}/swerve-page.js" "${PAGE}/swerve-page.js" COPYONLY)
configure_file("${SOURCE}/manifest.webmanifest" "${PAGE}/manifest.webmanifest" COPYONLY)

# A hash of 16 hex digits names one version of a file; the build's hash names all of them together.
set(_all "")
foreach(_file IN LISTS _hashed)
  if(NOT EXISTS "${PAGE}/${_file}")
    message(FATAL_ERROR "WebPageFiles.cmake: ${PAGE}/${_file} is missing")
  endif()
  file(SHA256 "${PAGE}/${_file}" _sum)
  string(SUBSTRING "${_sum}" 0 16 _hash_${_file})
  string(APPEND _all "${_file}:${_hash_${_file}};")
endforeach()
foreach(_file index.html service-worker.js)
  file(SHA256 "${SOURCE}/${_file}" _sum)
  string(APPEND _all "${_file}:${_sum};")
endforeach()
file(SHA256 "${PAGE}/icon.png" _sum)
file(SHA256 "${PAGE}/manifest.webmanifest" _sum_manifest)
string(APPEND _all "icon.png:${_sum};manifest:${_sum_manifest}")
string(SHA256 _sum "${_all}")
string(SUBSTRING "${_sum}" 0 16 SWERVE_BUILD)

# Compresses a file unless its copies are newer than it (written through standard output, they
# take the time they are made, not the file's).
function(compress _file)
  set(_path "${PAGE}/${_file}")
  if(NOT EXISTS "${_path}.gz" OR "${_path}" IS_NEWER_THAN "${_path}.gz")
    execute_process(COMMAND "${GZIP}" -9 -n -c "${_path}" OUTPUT_FILE "${_path}.gz" RESULT_VARIABLE _failed)
    if(_failed)
      message(FATAL_ERROR "WebPageFiles.cmake: gzip failed on ${_path}")
    endif()
  endif()
  if(BROTLI)
    if(NOT EXISTS "${_path}.br" OR "${_path}" IS_NEWER_THAN "${_path}.br")
      execute_process(COMMAND "${BROTLI}" -q 11 -c "${_path}" OUTPUT_FILE "${_path}.br" RESULT_VARIABLE _failed)
      if(_failed)
        message(FATAL_ERROR "WebPageFiles.cmake: brotli failed on ${_path}")
      endif()
    endif()
  else()
    file(REMOVE "${_path}.br")
  endif()
endfunction()

function(file_entry _file _out)
  file(SIZE "${PAGE}/${_file}" _raw)
  set(_entry "\"size\": ${_raw}")
  foreach(_encoding gz br)
    if(EXISTS "${PAGE}/${_file}.${_encoding}")
      file(SIZE "${PAGE}/${_file}.${_encoding}" _size)
      if(_encoding STREQUAL "gz")
        string(APPEND _entry ", \"gzip\": ${_size}")
      else()
        string(APPEND _entry ", \"br\": ${_size}")
      endif()
    endif()
  endforeach()
  set(${_out} "${_entry}" PARENT_SCOPE)
endfunction()

foreach(_file IN LISTS _hashed)
  compress(${_file})
endforeach()

# What the page and its server know of the build: one line per file.
set(_files "")
set(_separator "")
foreach(_file IN LISTS _hashed)
  file_entry(${_file} _entry)
  string(APPEND _files "${_separator}\n    \"${_file}\": {\"hash\": \"${_hash_${_file}}\", ${_entry}}")
  set(_separator ",")
endforeach()
set(SWERVE_FILES "{${_files}\n  }")
# Written only when changed, so that unchanged files keep their time and their compressed copies.
file(CONFIGURE OUTPUT "${PAGE}/build.json" CONTENT "{\n  \"build\": \"${SWERVE_BUILD}\",\n  \"files\": ${SWERVE_FILES}\n}\n")
set(SWERVE_PAGE_SCRIPT "swerve-page.js?v=${_hash_swerve-page.js}")
configure_file("${SOURCE}/index.html" "${PAGE}/index.html" @ONLY)
configure_file("${SOURCE}/service-worker.js" "${PAGE}/service-worker.js" @ONLY)

foreach(_file index.html manifest.webmanifest service-worker.js build.json)
  compress(${_file})
endforeach()

# Files of earlier builds that are no longer part of the page.
file(GLOB _present RELATIVE "${PAGE}" "${PAGE}/*")
set(_kept ${_named} ${_hashed})
foreach(_file IN LISTS _compressed)
  list(APPEND _kept "${_file}.gz" "${_file}.br")
endforeach()
foreach(_file IN LISTS _present)
  if(NOT _file IN_LIST _kept)
    file(REMOVE "${PAGE}/${_file}")
  endif()
endforeach()
message(STATUS "The page's build ${SWERVE_BUILD} is in ${PAGE}")
