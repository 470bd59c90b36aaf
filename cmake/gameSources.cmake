# SPDX-License-Identifier: MIT
# The game's source folders, shared by the native build (CMakeLists.txt) and
# the web build (frontends/web/CMakeLists.txt): the machine layer, then the
# game's own folders. A new folder of the game is added here, once.
set(ROZED_MACHINE_FOLDERS src/machine src/machine/storage)
set(ROZED_GAME_FOLDERS src/game src/shell src/world src/encounters src/people src/objects)

# rozed_sources(VAR ROOT FOLDER...): the .cpp files of each FOLDER under ROOT.
function(rozed_sources var root)
  set(patterns "")
  foreach(folder ${ARGN})
    list(APPEND patterns ${root}/${folder}/*.cpp)
  endforeach()
  file(GLOB found CONFIGURE_DEPENDS ${patterns})
  set(${var} ${found} PARENT_SCOPE)
endfunction()
