# SPDX-License-Identifier: MIT
# Writes the page from page/: index.html loading rozed.js (with its .wasm
# and .data beside it), the app's manifest, icons and service worker beside
# it; and single-page.html in BUILT, the page as the one file has it (no
# worker, no manifest: it plays from file://), which singleFile.mjs fills
# with the game to make rozed.html. The scripts go after figures.js, the
# figures they share with the C++ hosts (assetc writes it: the pacing, the
# scan codes and a saved game's file names).
# cmake -DPAGE=dir -DBUILT=dir -DOUT=dir -DFIGURES=figures.js -DICONS=dir -DMINIFY=minify.mjs
#       -P assemblePages.cmake
set(PAGE_SCRIPTS host.js log.js controls.js bar.js ui.js)
foreach(part page.html page.css sw.js ${PAGE_SCRIPTS})
  file(READ ${PAGE}/${part} ${part})
endforeach()
file(READ ${FIGURES} scripts)
foreach(part ${PAGE_SCRIPTS})
  string(APPEND scripts "${${part}}\n")
endforeach()

# Sent small: the scripts and the style sheet minified (minify.mjs), and
# emscripten's rozed.js too.
find_program(NODE NAMES node nodejs REQUIRED)
function(minify kind in out)
  execute_process(COMMAND ${NODE} ${MINIFY} ${kind} ${in} ${out} RESULT_VARIABLE minified)
  if(NOT minified EQUAL 0)
    message(FATAL_ERROR "Could not minify ${in}")
  endif()
endfunction()
file(WRITE ${BUILT}/page-scripts.js "${scripts}")
minify(script ${BUILT}/page-scripts.js ${BUILT}/page-scripts.min.js)
file(READ ${BUILT}/page-scripts.min.js scripts)
minify(style ${PAGE}/page.css ${BUILT}/page.min.css)
file(READ ${BUILT}/page.min.css page.css)
# Inlined scripts must not end their own element early.
string(REPLACE "</script" "<\\/script" scripts "${scripts}")

string(REPLACE "/*@STYLE@*/" "${page.css}" page "${page.html}")
string(REPLACE "/*@SCRIPTS@*/" "${scripts}" page "${page}")

file(MAKE_DIRECTORY ${OUT})
minify(game ${BUILT}/rozed.js ${OUT}/rozed.js)
foreach(f rozed.wasm rozed.data)
  file(COPY_FILE ${BUILT}/${f} ${OUT}/${f} ONLY_IF_DIFFERENT)
endforeach()

# The icons, from the program's own drawings.
execute_process(COMMAND ${NODE} ${PAGE}/icons.mjs ${ICONS} ${OUT} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "Could not draw the page's icons from ${ICONS}")
endif()
file(READ ${OUT}/icon-32.txt favicon)
file(REMOVE ${OUT}/icon-32.txt)

# The installed app: full screen, black like the game's screen.
file(WRITE ${OUT}/manifest.webmanifest [=[{
  "name": "Rozed Evoruzod",
  "short_name": "Rozed",
  "description": "A graphical adventure with role-playing elements on a four-colour screen.",
  "id": "./",
  "start_url": "./",
  "scope": "./",
  "display": "fullscreen",
  "background_color": "#000000",
  "theme_color": "#000000",
  "icons": [
    { "src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any" },
    { "src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any" },
    { "src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable" }
  ]
}
]=])

set(app [=[<link rel="manifest" href="manifest.webmanifest">
<link rel="icon" type="image/png" sizes="32x32" href="icon-32.png">
<link rel="apple-touch-icon" href="icon-192.png">
<meta name="rozed-app" content="offline">]=])
string(REPLACE "<!--@APP@-->" "${app}" index "${page}")
# The game's code is asked for once the page has been shown: the page
# (and its "Play") never waits for it.
string(REPLACE "<!--@GAME@-->" [=[<script>
requestAnimationFrame(() => setTimeout(() => {
  const game = document.createElement('script');
  game.src = 'rozed.js';
  document.body.appendChild(game);
}));
</script>]=] index "${index}")
file(WRITE ${OUT}/index.html "${index}")

# The worker keeps every file of the page; its version is what they hold,
# so a new build is a new worker.
set(kept index.html rozed.js rozed.wasm rozed.data manifest.webmanifest icon-32.png icon-192.png icon-512.png
    icon-maskable-512.png)
set(hashes "")
set(list "'./'")
foreach(f ${kept})
  file(SHA256 ${OUT}/${f} hash)
  string(APPEND hashes "${hash}")
  string(APPEND list ", '${f}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 version)
string(REPLACE "@VERSION@" "${version}" worker "${sw.js}")
string(REPLACE "@FILES@" "${list}" worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")

# The one file's page: the favicon inside it, the game loaded at once.
string(REPLACE "<!--@APP@-->" "<link rel=\"icon\" type=\"image/png\" sizes=\"32x32\" href=\"${favicon}\">" single "${page}")
string(REPLACE "<!--@GAME@-->" "<script src=\"rozed.js\"></script>" single "${single}")
file(WRITE ${BUILT}/single-page.html "${single}")
