# Where `cmake --install` puts the game, and the Debian package made from that
# with `cpack -G DEB`. Paths below are relative to the install prefix, so the
# same rules serve /usr/local (by hand) and /usr (the package).
include(GNUInstallDirs)

# Installing (and packaging) takes the programs as built; it does not first
# build every target, the test programs included.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(RUNEWALD_DATA_DIR ${CMAKE_INSTALL_DATADIR}/runewald)
set(RUNEWALD_PROGRAM ${CMAKE_INSTALL_LIBEXECDIR}/runewald/runewald)

# The game program itself lives out of the PATH; the `runewald` command is a
# small script that picks the game directory and starts it.
install(TARGETS runewald DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/runewald)
configure_file(${CMAKE_SOURCE_DIR}/packaging/runewald.sh.in
               ${CMAKE_BINARY_DIR}/packaging/runewald @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/runewald DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS runewald-tool DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/game/game.xml DESTINATION ${RUNEWALD_DATA_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/game/data DESTINATION ${RUNEWALD_DATA_DIR})

install(FILES ${CMAKE_SOURCE_DIR}/packaging/runewald.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/man/runewald.6
              ${CMAKE_SOURCE_DIR}/packaging/man/runewald-tool.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/level-design.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/runewald)

set(CPACK_PACKAGE_NAME runewald)
set(CPACK_PACKAGE_VENDOR "Runewald developers")
set(CPACK_PACKAGE_CONTACT "Runewald developers <runewald@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling jump-and-run game with a level editor")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "side-scrolling jump-and-run game with a level editor\n Walk, jump, climb and swim through tile levels, ride platforms, collect mana\n and cast a ring of runes at enemies. Comes with runewald-tool, which checks\n levels, draws them as pictures and replays input scripts headless.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The dependencies come from the libraries the programs are linked with (the SDL
# 1.2 libraries, libxml2, libpng and the C++ runtime), read by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
