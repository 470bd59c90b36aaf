# SPDX-License-Identifier: MIT
# The boundaries of the tree that are real, checked on the sources
# (cmake -DROOT=SOURCE_DIR -P checkBoundaries.cmake):
# - src/machine includes only machine/ headers and system headers;
# - nothing in src/ includes anything outside src/ (no frontends/ header);
# - SDL is included only in frontends/sdl (and in bench/offscreenPresent.cpp,
#   the benchmark's window for the desktop's present);
# - emscripten appears only in frontends/web.
# Every C++ source of the tree is read: src, frontends (web too), tools,
# tests, bench and fuzz.
cmake_policy(SET CMP0057 NEW)
set(sources "")
get_filename_component(ROOT ${ROOT} ABSOLUTE)
foreach(dir src frontends tools tests bench fuzz)
  file(GLOB_RECURSE found LIST_DIRECTORIES false ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.h.in)
  list(APPEND sources ${found})
endforeach()
list(FILTER sources EXCLUDE REGEX "/node_modules/")
if(NOT sources)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()

# Headers the build writes from the assets into its generated/ directory
# (CMakeLists.txt): the game's own, as far as the boundaries go.
set(generated_headers scenePictures.h)

set(problems "")
foreach(f ${sources})
  file(RELATIVE_PATH name ${ROOT} ${f})
  get_filename_component(here ${f} DIRECTORY)
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")

  if(name MATCHES "^src/")
    foreach(line ${includes})
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(header ${CMAKE_MATCH_1})
        if(header IN_LIST generated_headers AND NOT name MATCHES "^src/machine/")
          continue()
        endif()
        # A quoted header is one of src/, named from src/ or beside the file.
        if(EXISTS ${ROOT}/src/${header})
          get_filename_component(target ${ROOT}/src/${header} ABSOLUTE)
        elseif(EXISTS ${here}/${header})
          get_filename_component(target ${here}/${header} ABSOLUTE)
        else()
          list(APPEND problems "${name} includes \"${header}\", which is not in src/")
          continue()
        endif()
        file(RELATIVE_PATH target ${ROOT} ${target})
        if(NOT target MATCHES "^src/")
          list(APPEND problems "${name} includes \"${header}\", which is not in src/")
        elseif(name MATCHES "^src/machine/" AND NOT target MATCHES "^src/machine/")
          list(APPEND problems "${name} (the machine) includes \"${header}\", which is not of src/machine")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<((game|shell|world|encounters|people|objects|frontends)/[^>]*)>")
        list(APPEND problems "${name} includes <${CMAKE_MATCH_1}> as if it were a system header")
      endif()
    endforeach()
  endif()

  if(NOT name MATCHES "^frontends/sdl/" AND NOT name STREQUAL "bench/offscreenPresent.cpp")
    foreach(line ${includes})
      if(line MATCHES "#[ \t]*include[ \t]*[<\"](SDL[^>\"]*)")
        list(APPEND problems "${name} includes ${CMAKE_MATCH_1}: SDL belongs to frontends/sdl")
      endif()
    endforeach()
  endif()

  if(NOT name MATCHES "^frontends/web/")
    file(STRINGS ${f} web REGEX "#[ \t]*include[ \t]*[<\"]emscripten|EM_(ASYNC_)?JS|EMSCRIPTEN_|__EMSCRIPTEN__")
    if(web)
      list(APPEND problems "${name} uses emscripten: it belongs to frontends/web")
    endif()
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The tree crosses its boundaries:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources keep to their boundaries")
