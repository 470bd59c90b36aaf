# SPDX-License-Identifier: MIT
# The boundary test on a small tree of its own: kept boundaries pass, and
# each crossing is named by the file that crosses.
#   cmake -DCHECK=tools/checkBoundaries.cmake -DWORK=DIR -P checkCatches.cmake
set(tree ${WORK}/boundaryTree)
file(REMOVE_RECURSE ${tree})

function(check expectPass)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  string(REGEX REPLACE "\n *" " " out "${out}")
  set(out "${out}" PARENT_SCOPE)
  if(expectPass AND NOT rc EQUAL 0)
    message(FATAL_ERROR "a tree that keeps its boundaries was refused: ${out}")
  elseif(NOT expectPass AND rc EQUAL 0)
    message(FATAL_ERROR "a tree that crosses its boundaries passed")
  endif()
endfunction()

# What may be: the machine on itself, the game on the machine and on its
# peers (by path or beside it), SDL and emscripten in their frontends.
file(WRITE ${tree}/src/machine/screen.h "#include <vector>\n")
file(WRITE ${tree}/src/machine/screen.cpp "#include \"machine/screen.h\"\n#include <unistd.h>\n")
file(WRITE ${tree}/src/game/game.h "#include \"machine/screen.h\"\n")
file(WRITE ${tree}/src/world/walk.cpp "#include \"game/game.h\"\n#include \"../game/game.h\"\n")
file(WRITE ${tree}/frontends/sdl/window.cpp "#include <SDL.h>\n#include \"game/game.h\"\n")
file(WRITE ${tree}/frontends/web/host.cpp "#include <emscripten.h>\nEM_JS(void, f, (), {});\n")
file(WRITE ${tree}/bench/offscreenPresent.cpp "#include <SDL.h>\n")
check(TRUE)

# What may not, one crossing a file.
file(WRITE ${tree}/src/machine/up.cpp "#include \"game/game.h\"\n")
file(WRITE ${tree}/src/world/host.cpp "#include \"headlessHost.h\"\n")
file(WRITE ${tree}/src/world/out.cpp "#include \"../../frontends/web/host.cpp\"\n")
file(WRITE ${tree}/src/people/system.cpp "#include <world/walk.h>\n")
file(WRITE ${tree}/tests/window.cpp "#include <SDL.h>\n")
file(WRITE ${tree}/frontends/web/sdl.cpp "#  include \"SDL2/SDL.h\"\n")
file(WRITE ${tree}/src/game/page.cpp "#ifdef __EMSCRIPTEN__\n#endif\n")
file(WRITE ${tree}/frontends/headless/page.cpp "#include <emscripten/html5.h>\n")
file(WRITE ${tree}/fuzz/page.cpp "EM_ASYNC_JS(int, g, (), {});\n")
check(FALSE)
foreach(offender src/machine/up.cpp src/world/host.cpp src/world/out.cpp src/people/system.cpp tests/window.cpp
        frontends/web/sdl.cpp src/game/page.cpp frontends/headless/page.cpp fuzz/page.cpp)
  string(FIND "${out}" "${offender} " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${offender} crosses a boundary and was not named: ${out}")
  endif()
endforeach()
foreach(kept src/machine/screen.cpp src/world/walk.cpp frontends/sdl/window.cpp frontends/web/host.cpp
        bench/offscreenPresent.cpp)
  string(FIND "${out}" "${kept} " at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${kept} keeps its boundaries and was named: ${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${tree})
