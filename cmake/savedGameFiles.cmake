# SPDX-License-Identifier: MIT
# The names of a saved game's files, read from the one place that spells
# them (src/machine/savedGameFiles.h), for what the native build installs
# and the web build packs (the page's script has them from figures.js):
#   ROZED_SAVED_GAME_PREFIX          game
#   ROZED_SAVED_GAME_EXTENSIONS      .sav;.obj
#   ROZED_SAVED_GAME_GLOBS           game*.sav;game*.obj
#   ROZED_SAVED_GAME_EXTENSION_REGEX \.(sav|obj)
set(_names ${CMAKE_CURRENT_LIST_DIR}/../src/machine/savedGameFiles.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_names})
file(STRINGS ${_names} _lines REGEX "^constexpr std::string_view savedGame[A-Za-z]+ = \"[^\"]*\";$")
set(ROZED_SAVED_GAME_EXTENSIONS "")
foreach(_line ${_lines})
  string(REGEX REPLACE "^constexpr std::string_view savedGame([A-Za-z]+) = \"([^\"]*)\";$" "\\1;\\2" _pair "${_line}")
  list(GET _pair 0 _what)
  list(GET _pair 1 _value)
  if(_what STREQUAL "Prefix")
    set(ROZED_SAVED_GAME_PREFIX ${_value})
  else()
    list(APPEND ROZED_SAVED_GAME_EXTENSIONS ${_value})
  endif()
endforeach()
list(LENGTH ROZED_SAVED_GAME_EXTENSIONS _count)
if(NOT ROZED_SAVED_GAME_PREFIX OR NOT _count EQUAL 2)
  message(FATAL_ERROR "${_names} no longer spells a saved game's prefix and its two extensions")
endif()
set(ROZED_SAVED_GAME_GLOBS "")
set(_bare "")
foreach(_extension ${ROZED_SAVED_GAME_EXTENSIONS})
  list(APPEND ROZED_SAVED_GAME_GLOBS "${ROZED_SAVED_GAME_PREFIX}*${_extension}")
  string(SUBSTRING ${_extension} 1 -1 _plain)
  list(APPEND _bare ${_plain})
endforeach()
list(JOIN _bare "|" _bare)
set(ROZED_SAVED_GAME_EXTENSION_REGEX "\\.(${_bare})")
