# SPDX-License-Identifier: MIT
# Run by cmake --install (install.cmake): writes the menu entry and the man
# page with the paths the files really go to, under the prefix this install
# was given, so that "cmake --install build --prefix ~/.local" names
# ~/.local/bin/rozed (and the headless driver's man page beside it). Set by the caller: ROZED_SOURCE, ROZED_OUT,
# ROZED_APP_ID, PROJECT_VERSION, ROZED_RELEASE_MONTH, ROZED_BINDIR, ROZED_DATADIR.
foreach(dir ROZED_BINDIR ROZED_DATADIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(ROZED_INSTALLED_PROGRAM ${ROZED_BINDIR}/rozed)
set(ROZED_INSTALLED_DATA ${ROZED_DATADIR})
configure_file(${ROZED_SOURCE}/packaging/${ROZED_APP_ID}.desktop.in ${ROZED_OUT}/${ROZED_APP_ID}.desktop @ONLY)
configure_file(${ROZED_SOURCE}/packaging/rozed.6.in ${ROZED_OUT}/rozed.6 @ONLY)
set(ROZED_INSTALLED_HEADLESS ${ROZED_BINDIR}/rozed-headless)
configure_file(${ROZED_SOURCE}/packaging/rozed-headless.6.in ${ROZED_OUT}/rozed-headless.6 @ONLY)
