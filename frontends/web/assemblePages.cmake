# SPDX-License-Identifier: MIT
# Writes the page from page/: index.html loading rozed.js (with its .wasm
# and .data beside it); singleFile.mjs makes rozed.html of them.
# cmake -DPAGE=dir -DBUILT=dir -DOUT=dir -P assemblePages.cmake
foreach(part page.html page.css host.js bar.js)
  file(READ ${PAGE}/${part} ${part})
endforeach()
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
