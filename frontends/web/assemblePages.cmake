# SPDX-License-Identifier: MIT
# Writes the page from page/: index.html loading rozed.js (with its .wasm
# and .data beside it); singleFile.mjs makes rozed.html of them. host.js
# goes after figures.js, the figures it shares with the C++ hosts.
# cmake -DPAGE=dir -DBUILT=dir -DOUT=dir -DFIGURES=figures.js -DSAVED_GAME_PREFIX=..
#       -DSAVED_GAME_EXTENSIONS=.. -P assemblePages.cmake
foreach(part page.html page.css host.js bar.js)
  file(READ ${PAGE}/${part} ${part})
endforeach()
# The names of a saved game's files, as the game spells them (-DSAVED_GAME_PREFIX,
# -DSAVED_GAME_EXTENSIONS with a comma between the two).
string(REPLACE "," "', '" extensions "${SAVED_GAME_EXTENSIONS}")
string(REPLACE "/*@SAVED_GAME_FILES@*/" "{ prefix: '${SAVED_GAME_PREFIX}', extensions: ['${extensions}'] }" host.js "${host.js}")
file(READ ${FIGURES} figures)
string(PREPEND host.js "${figures}")
# Inlined scripts must not end their own element early.
foreach(part host.js bar.js)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()

string(REPLACE "/*@STYLE@*/" "${page.css}" page "${page.html}")
string(REPLACE "/*@HOST@*/" "${host.js}" page "${page}")
string(REPLACE "/*@BAR@*/" "${bar.js}" page "${page}")

file(MAKE_DIRECTORY ${OUT})
foreach(f rozed.js rozed.wasm rozed.data)
  file(COPY_FILE ${BUILT}/${f} ${OUT}/${f} ONLY_IF_DIFFERENT)
endforeach()
string(REPLACE "<!--@GAME@-->" "<script src=\"rozed.js\"></script>" index "${page}")
file(WRITE ${OUT}/index.html "${index}")
