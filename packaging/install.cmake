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
  add_dependencies(rozed icons)
  # Fixed, not GNUInstallDirs: the program finds its data at
  # <its directory>/../share/rozed-evoruzod, whatever the prefix.
  install(TARGETS rozed RUNTIME DESTINATION bin)
  # The data directory may also hold what a player made in the build tree
  # (saved games, screenshots): those stay behind.
  install(DIRECTORY ${DATA_DIR}/ DESTINATION share/rozed-evoruzod
          PATTERN "game*.sav" EXCLUDE PATTERN "game*.obj" EXCLUDE PATTERN "*.png" EXCLUDE)
  install(FILES packaging/${ROZED_APP_ID}.desktop DESTINATION share/applications)
  install(FILES packaging/${ROZED_APP_ID}.metainfo.xml DESTINATION share/metainfo)
  configure_file(packaging/rozed.6.in ${CMAKE_BINARY_DIR}/rozed.6 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/rozed.6 DESTINATION share/man/man6)
  foreach(size ${ROZED_ICON_SIZES})
    install(FILES ${ICON_DIR}/${size}x${size}/apps/${ROZED_APP_ID}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES README.md DESTINATION share/doc/rozed-evoruzod)

  set(CPACK_PACKAGE_NAME rozed-evoruzod)
  set(CPACK_PACKAGE_VENDOR "The Rozed Evoruzod developers")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphical adventure with role-playing elements on a four-colour screen")
  set(CPACK_PACKAGE_DESCRIPTION
      "Walk the land of Rozed Evoruzod, fight its monsters, talk to its people, win the five runes from the priests,\n"
      "gather the magical objects and destroy the dark ruler Vaalgerold, in the manner of early PC games: a 320 x 200\n"
      "screen of four colours, a tone speaker and the keyboard.")
  string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
  set(CPACK_PACKAGE_CONTACT "Rozed Evoruzod maintainers <maintainers@rozedevoruzod.org>")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  # The runtime libraries the program really links, as dpkg-shlibdeps finds
  # them (SDL2, libpng and the C++ runtime); never a -dev package.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  include(CPack)
endif()

# ---- tests of the install, the package files and the README ----
if(ROZED_TESTS)
  if(ROZED_SDL)
    # Installs into a scratch prefix and plays from there; needs
    # desktop-file-utils and appstream, so it has a label of its own
    # (.ci/run runs it; scripts/test.sh leaves it out).
    add_test(NAME installs_into_a_prefix_and_plays_from_it
      COMMAND ${CMAKE_SOURCE_DIR}/tests/install/checkInstall.sh ${CMAKE_BINARY_DIR} $<TARGET_FILE:rozed-headless>
              ${ROZED_APP_ID} ${PROJECT_VERSION} ${ROZED_ICON_SIZES})
    set_tests_properties(installs_into_a_prefix_and_plays_from_it PROPERTIES LABELS install)
  endif()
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
