# A Debian package of what `cmake --install` puts in place: `cpack` in a build tree configured
# for /usr (the "package" preset; scripts/package.sh does it all).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelkomi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zelkomi developers")
set(CPACK_PACKAGE_CONTACT "The Zelkomi developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player arcade game for one keyboard")
# The long description in lines that fit a terminal, as dpkg shows it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Two players share one keyboard on a field of 13 x 9 cells: White walks with the"
  "cursor keys, Black with the keypad. Push the charge onto the other player to crush"
  "him, and keep out of its row and column when it goes off. The menus are in Japanese.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The package installs where the build was configured to: its compiled-in data folder and
# its desktop entry name the same place.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executable links come from dpkg-shlibdeps; what the game only opens at
# run time is named: the General MIDI soundfont the music plays through, the Japanese font,
# the toolkit's Japanese button texts and its Wayland platform.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "timgm6mb-soundfont, fonts-ipafont-gothic, qt6-translations-l10n, qt6-wayland")
include(CPack)
