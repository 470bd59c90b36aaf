# SPDX-License-Identifier: MIT
# Included from the top CMakeLists.txt: paths are from the top of the tree.

# ---- install and package: the program, its data, and what a desktop needs
#      to list it (menu entry, icons, software-centre entry, man page) ----
set(ROZED_APP_ID org.rozedevoruzod.RozedEvoruzod)
set(ROZED_ICON_SIZES 16 32 48 64 128 256)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
file(GLOB ICON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/icons/*.xpm)
set(ICON_OUTPUTS "")
set(ICON_COMMANDS "")
foreach(size ${ROZED_ICON_SIZES})
  # Each size has its own drawing; 48 and 128 enlarge the 16 and the 64
  # by a whole number, so the pixels stay square and sharp.
  if(size EQUAL 16 OR size EQUAL 48)
    set(base 16)
  elseif(size EQUAL 64 OR size EQUAL 128)
    set(base 64)
  else()
    set(base ${size})
  endif()
  math(EXPR scale "${size} / ${base}")
  set(png ${ICON_DIR}/${size}x${size}/apps/${ROZED_APP_ID}.png)
  list(APPEND ICON_OUTPUTS ${png})
  list(APPEND ICON_COMMANDS
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_DIR}/${size}x${size}/apps
    COMMAND assetc png ${ICON_DIR}/icon${base}.dat ${png} 1 ${scale})
endforeach()
add_custom_command(
  OUTPUT ${ICON_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_DIR}
  COMMAND assetc pictures ${CMAKE_SOURCE_DIR}/packaging/icons/manifest.txt ${CMAKE_SOURCE_DIR}/packaging/icons ${ICON_DIR}
  ${ICON_COMMANDS}
  DEPENDS assetc ${ICON_SOURCES} ${CMAKE_SOURCE_DIR}/packaging/icons/manifest.txt
  COMMENT "Drawing the icons")
add_custom_target(icons ALL DEPENDS ${ICON_OUTPUTS})

if(ROZED_SDL)
  # The window's own icon, compiled in from the largest drawing it may use
  # (64 px, else 32), so a task bar shows what the menu shows.
  set(WINDOW_ICON_XPM ${CMAKE_SOURCE_DIR}/packaging/icons/icon32.xpm)
  if(EXISTS ${CMAKE_SOURCE_DIR}/packaging/icons/icon64.xpm)
    set(WINDOW_ICON_XPM ${CMAKE_SOURCE_DIR}/packaging/icons/icon64.xpm)
  endif()
  set(WINDOW_ICON_CPP ${CMAKE_BINARY_DIR}/generated/windowIcon.cpp)
  add_custom_command(OUTPUT ${WINDOW_ICON_CPP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND assetc icon ${WINDOW_ICON_XPM} ${WINDOW_ICON_CPP}
    DEPENDS assetc ${WINDOW_ICON_XPM}
    COMMENT "Compiling the window's icon")
  target_sources(rozed_sdl PRIVATE ${WINDOW_ICON_CPP})
  # The window's class and app id are the menu entry's name.
  target_compile_definitions(rozed_sdl PRIVATE ROZED_APP_ID="${ROZED_APP_ID}")
endif()

# Where things go: GNUInstallDirs, so a packager's -DCMAKE_INSTALL_BINDIR=games
# puts the program in games/; the data then follows into share/games, as
# Debian's games do (a CMAKE_INSTALL_DATADIR of share/games is taken as
# saying the same). The menu entry, the AppStream entry and the icons go
# where desktops look for them, in the data root, whatever the data's place.
include(GNUInstallDirs)
if(CMAKE_INSTALL_BINDIR STREQUAL "games" AND NOT CMAKE_INSTALL_DATADIR MATCHES "(^|/)games$")
  set(ROZED_DATA_DEFAULT ${CMAKE_INSTALL_DATADIR}/games/rozed-evoruzod)
else()
  set(ROZED_DATA_DEFAULT ${CMAKE_INSTALL_DATADIR}/rozed-evoruzod)
endif()
set(ROZED_INSTALL_DATADIR ${ROZED_DATA_DEFAULT} CACHE STRING
    "Where the game's data is installed, under the prefix (share/games/rozed-evoruzod beside games/)")
set(ROZED_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/rozed-evoruzod)

# The installed program looks for its data where this install puts it, as
# a path from its own directory, so the whole tree may move.
set(_bin ${CMAKE_INSTALL_BINDIR})
set(_data ${ROZED_INSTALL_DATADIR})
foreach(dir _bin _data)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} ${CMAKE_INSTALL_PREFIX}/${${dir}})
  endif()
endforeach()
file(RELATIVE_PATH ROZED_INSTALLED_DATA_FROM_PROGRAM ${_bin} ${_data})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/frontends/common/paths.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             ROZED_INSTALLED_DATA_FROM_PROGRAM="${ROZED_INSTALLED_DATA_FROM_PROGRAM}")

if(ROZED_SDL)
  add_dependencies(rozed icons)
  # The headless driver goes along: it replays a player's recording (rozed
  # --record) for a bug report, on any machine, with no window.
  install(TARGETS rozed rozed-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The data directory may also hold what a player made in the build tree
  # (saved games, screenshots): those stay behind.
  include(${CMAKE_CURRENT_LIST_DIR}/../cmake/savedGameFiles.cmake)
  list(GET ROZED_SAVED_GAME_GLOBS 0 _heroFiles)
  list(GET ROZED_SAVED_GAME_GLOBS 1 _objectFiles)
  install(DIRECTORY ${DATA_DIR}/ DESTINATION ${ROZED_INSTALL_DATADIR}
          PATTERN "${_heroFiles}" EXCLUDE PATTERN "${_objectFiles}" EXCLUDE PATTERN "${ROZED_SAVED_GAME_PREFIX}*.commit" EXCLUDE
          PATTERN "*.png" EXCLUDE PATTERN "*.lock" EXCLUDE PATTERN "*.lock.break" EXCLUDE)
  # The menu entry and the man page name the installed program and data:
  # written when installing, for the prefix given then.
  set(INSTALLED_DIR ${CMAKE_BINARY_DIR}/installed)
  install(CODE "
    set(ROZED_SOURCE [[${CMAKE_SOURCE_DIR}]])
    set(ROZED_OUT [[${INSTALLED_DIR}]])
    set(ROZED_APP_ID [[${ROZED_APP_ID}]])
    set(PROJECT_VERSION [[${PROJECT_VERSION}]])
    set(ROZED_RELEASE_MONTH [[${ROZED_RELEASE_MONTH}]])
    set(ROZED_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
    set(ROZED_DATADIR [[${ROZED_INSTALL_DATADIR}]])
    include([[${CMAKE_SOURCE_DIR}/packaging/installedPaths.cmake]])")
  configure_file(packaging/${ROZED_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ROZED_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${INSTALLED_DIR}/${ROZED_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${CMAKE_BINARY_DIR}/${ROZED_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
  install(FILES ${INSTALLED_DIR}/rozed.6 ${INSTALLED_DIR}/rozed-headless.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  foreach(size ${ROZED_ICON_SIZES})
    install(FILES ${ICON_DIR}/${size}x${size}/apps/${ROZED_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  # The licence goes along as Debian's machine-readable copyright file, with
  # the player's README (how to play, where the files are); README.md is
  # the developer's and stays in the source.
  install(FILES packaging/copyright DESTINATION ${ROZED_INSTALL_DOCDIR})
  install(FILES packaging/README.player DESTINATION ${ROZED_INSTALL_DOCDIR} RENAME README)
endif()

# ---- tests of the install, the package files and the README ----
if(ROZED_TESTS)
  if(ROZED_SDL)
    # Installs into a scratch prefix and plays from there; needs
    # desktop-file-utils and appstream, so it has a label of its own
    # (.ci/run runs it; scripts/test.sh leaves it out).
    # The layout this build was configured with is the one it checks.
    add_test(NAME installs_into_a_prefix_and_plays_from_it
      COMMAND ${CMAKE_SOURCE_DIR}/tests/install/checkInstall.sh ${CMAKE_BINARY_DIR} $<TARGET_FILE:rozed-headless>
              ${ROZED_APP_ID} ${PROJECT_VERSION} ${CMAKE_INSTALL_BINDIR} ${ROZED_INSTALL_DATADIR}
              ${CMAKE_INSTALL_DATAROOTDIR} ${ROZED_ICON_SIZES})
    set_tests_properties(installs_into_a_prefix_and_plays_from_it PROPERTIES LABELS install)
  endif()
  # play.sh on a system without dpkg and apt-get says what it needs and builds.
  add_test(NAME play_script_builds_without_apt
    COMMAND ${CMAKE_SOURCE_DIR}/tests/install/withoutApt.sh ${CMAKE_SOURCE_DIR})
  # The README's examples open the window too, so they need the desktop program.
  if(ROZED_SDL)
    add_test(NAME readme_examples_work_as_written
      COMMAND ${CMAKE_SOURCE_DIR}/tests/readme/runExamples.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  endif()
  # The runner itself, on a README of its own: it runs the examples that call
  # build/, names the one that fails by its line, and leaves scripts and
  # fenced blocks alone.
  add_test(NAME readme_runner_names_the_failing_example
    COMMAND ${CMAKE_SOURCE_DIR}/tests/readme/runExamples.sh ${CMAKE_SOURCE_DIR}/tests/readme/fixture ${CMAKE_BINARY_DIR})
  set_tests_properties(readme_runner_names_the_failing_example PROPERTIES
    PASS_REGULAR_EXPRESSION "ok: README line 5:.*FAIL: the README example at line 10:.*2 README examples run, 1 failed"
    FAIL_REGULAR_EXPRESSION "at line 5:|line 17|not-an-example")
endif()
