# SPDX-License-Identifier: MIT
# Fails when an SDL header is included anywhere but the desktop frontend.
file(GLOB_RECURSE sources ${ROOT}/src/* ${ROOT}/frontends/headless/* ${ROOT}/frontends/common/* ${ROOT}/tools/*.cpp
     ${ROOT}/tests/* ${ROOT}/bench/*)
set(offenders "")
foreach(f ${sources})
  file(STRINGS ${f} hits REGEX "#[ \t]*include[ \t]*[<\"]SDL")
  if(hits)
    list(APPEND offenders ${f})
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "SDL included outside frontends/sdl: ${offenders}")
endif()
