# Installing numi like any desktop program: `cmake --install build --prefix PREFIX` lays out
# bin/numi, its content in share/numi/, a desktop entry, icons, AppStream metainfo and a manual
# page; `cpack -G DEB` (tools/numi.sh package) makes the Debian package of the same files.
include(GNUInstallDirs)

# One version for the splash, --version and the package.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/app/startup.h NUMI_VERSION_LINE REGEX "kVersionText = \"")
string(REGEX MATCH "\"([^\"]+)\"" NUMI_VERSION_QUOTED "${NUMI_VERSION_LINE}")
set(NUMI_VERSION ${CMAKE_MATCH_1})

set(NUMI_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(NUMI_DESKTOP_ID org.example.numi)

# The icon is drawn by our own program, in every size the menus ask for and as SVG.
# It rounds its square with the content generator's own drawing helpers.
add_executable(numi_icon tools/icon/icon.cpp tools/assetgen/drawing.cpp)
# The drawing helpers it shares with the content generator stand in the toolkit.
target_link_libraries(numi_icon PRIVATE numi_toolkit PkgConfig::DEPS)
target_include_directories(numi_icon PRIVATE ${CMAKE_SOURCE_DIR}/src)
set(NUMI_ICON_SIZES 16 22 24 32 48 64 128 256)
add_custom_command(
  OUTPUT ${NUMI_PACKAGING_DIR}/icons.stamp
  COMMAND numi_icon ${NUMI_PACKAGING_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${NUMI_PACKAGING_DIR}/icons.stamp
  DEPENDS numi_icon
  COMMENT "Drawing the desktop icon")

# The settings a new user starts from, written by the settings code itself so it never drifts
# from the defaults of the settings table.
add_executable(numi_settings_defaults tools/settings_defaults/settings_defaults.cpp)
target_link_libraries(numi_settings_defaults PRIVATE numi_core)
add_custom_command(
  OUTPUT ${NUMI_PACKAGING_DIR}/numi.ini
  COMMAND numi_settings_defaults ${NUMI_PACKAGING_DIR}/numi.ini
  DEPENDS numi_settings_defaults
  COMMENT "Writing the default settings")

configure_file(packaging/${NUMI_DESKTOP_ID}.metainfo.xml ${NUMI_PACKAGING_DIR}/${NUMI_DESKTOP_ID}.metainfo.xml @ONLY)
configure_file(packaging/numi.6 ${NUMI_PACKAGING_DIR}/numi.6 @ONLY)
# The package is native (no Debian revision), so its changelog is the plain one.
configure_file(packaging/changelog ${NUMI_PACKAGING_DIR}/changelog @ONLY)
# Compressed without a name or time inside, so the package is the same on every build.
foreach(page numi.6 changelog)
  add_custom_command(
    OUTPUT ${NUMI_PACKAGING_DIR}/${page}.gz
    COMMAND gzip -9nf -k ${page}
    WORKING_DIRECTORY ${NUMI_PACKAGING_DIR}
    DEPENDS ${NUMI_PACKAGING_DIR}/${page})
endforeach()
add_custom_target(packaging_files ALL DEPENDS
  ${NUMI_PACKAGING_DIR}/icons.stamp ${NUMI_PACKAGING_DIR}/numi.ini
  ${NUMI_PACKAGING_DIR}/numi.6.gz ${NUMI_PACKAGING_DIR}/changelog.gz)

set(NUMI_DATA_DIR ${CMAKE_INSTALL_DATADIR}/numi)
install(TARGETS numi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The content tree as assetgen made it, without what a run from the build tree leaves in it
# (its settings, their temporaries, the activity log).
install(DIRECTORY ${NUMI_INSTALL_DIR}/data ${NUMI_INSTALL_DIR}/res
                  ${NUMI_INSTALL_DIR}/vocal ${NUMI_INSTALL_DIR}/LANGUAGE
  DESTINATION ${NUMI_DATA_DIR}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  PATTERN "numi.ini*" EXCLUDE
  PATTERN "!logi.txt" EXCLUDE)
install(FILES ${NUMI_PACKAGING_DIR}/numi.ini DESTINATION ${NUMI_DATA_DIR}/data)
# Where tools/assetgen takes the fonts from; the package depends on their packages.
set(NUMI_SYSTEM_FONT_DIRS /usr/share/wine/fonts /usr/share/fonts/truetype/liberation2)
install(CODE "set(NUMI_FONTS_SOURCE \"${NUMI_INSTALL_DIR}/fonts\")
  set(NUMI_FONTS_DESTINATION \"${NUMI_DATA_DIR}/fonts\")
  set(NUMI_SYSTEM_FONT_DIRS \"${NUMI_SYSTEM_FONT_DIRS}\")")
install(SCRIPT cmake/install_fonts.cmake)
install(FILES packaging/${NUMI_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${NUMI_PACKAGING_DIR}/${NUMI_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${NUMI_ICON_SIZES})
  install(FILES ${NUMI_PACKAGING_DIR}/icons/hicolor/${size}x${size}/apps/numi.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${NUMI_PACKAGING_DIR}/icons/hicolor/scalable/apps/numi.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${NUMI_PACKAGING_DIR}/numi.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${NUMI_PACKAGING_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: build/numi_VERSION_ARCH.deb, its library dependencies found by
# dpkg-shlibdeps from the program itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME numi)
set(CPACK_PACKAGE_VERSION ${NUMI_VERSION})
set(CPACK_PACKAGE_VENDOR "The numi developers")
set(CPACK_PACKAGE_CONTACT "The numi developers <numi@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic and counting trainer for young children")
set(CPACK_PACKAGE_DESCRIPTION
  "numi fills the screen with big pictures and buttons for a young child to
count, compare, add, subtract, multiply and divide. Every answer is praised
or corrected aloud, and a summary ends each round. A parent sets ranges,
zero, question count, volumes, language (Polish, English) and voice; each
user keeps their own settings.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's games section wants its programs in /usr/games; numi is a learning program first, and
# its menu entry lists it under games as well.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://numi.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The print service's and the class server's clients are opened when first used, out of
# dpkg-shlibdeps' sight: they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation2, libcups2, libpq5")
# Worksheets are printed through the machine's print service; numi runs without one.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
