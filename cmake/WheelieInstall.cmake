# Installing and packaging: `cmake --install build --prefix DIR`, `make install PREFIX=DIR` and
# `cpack -G DEB` lay out the game like any Linux game, relocatable under any prefix:
#   bin/wheelie, bin/wheelie-server
#   share/wheelie/fonts/            the faces the canvas draws with (found from bin/ at run time)
#   share/wheelie/screenshots/      the picture the AppStream entry shows
#   share/applications/             the desktop entry
#   share/icons/hicolor/scalable/   the icon
#   share/icons/hicolor/NxN/        the icon rendered from the SVG at 16 ... 256 pixels
#   share/metainfo/                 the AppStream entry
#   share/man/man6/                 pages made from each program's --help (gzipped)
# Included from the top level once every target exists.
include(GNUInstallDirs)

set(WHEELIE_APP_ID org.wheelie.Wheelie)
set(WHEELIE_VERSION ${PROJECT_VERSION})
set(WHEELIE_DATADIR ${CMAKE_INSTALL_DATADIR}/wheelie)

install(TARGETS wheelie wheelie-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The man pages come from the programs themselves (help2man on their --help), so they say what
# the built programs do.
foreach(program wheelie wheelie-server)
  if(program STREQUAL "wheelie")
    set(summary "a side-on motorbike stunt game")
  else()
    set(summary "the leaderboard server of the motorbike stunt game wheelie")
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${program}.6)
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program} -DSECTION=6
            "-DSUMMARY=${summary}" -DVERSION=${WHEELIE_VERSION} -DOUT=${page} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake ${CMAKE_SOURCE_DIR}/cmake/ManHelp.sh
    COMMENT "man page for ${program}" VERBATIM)
  list(APPEND WHEELIE_MAN_PAGES ${page}.gz)
endforeach()
add_custom_target(wheelie_man_pages ALL DEPENDS ${WHEELIE_MAN_PAGES})
install(FILES ${WHEELIE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The game ships its faces instead of depending on where a distribution keeps them.
set(WHEELIE_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf")
install(FILES ${WHEELIE_FONT_DIR}/DejaVuSans.ttf ${WHEELIE_FONT_DIR}/DejaVuSans-Bold.ttf
        DESTINATION ${WHEELIE_DATADIR}/fonts)
if(EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
  install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${WHEELIE_DATADIR}/fonts RENAME LICENSE.DejaVu)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/docs/wheelie.png DESTINATION ${WHEELIE_DATADIR}/screenshots)

install(FILES ${CMAKE_SOURCE_DIR}/data/${WHEELIE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${WHEELIE_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Desktops that want a fixed size pick it from here. rsvg-convert renders each from the SVG, so
# the picture is drawn in one place only.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the icon's PNGs from data/${WHEELIE_APP_ID}.svg: install librsvg2-bin (tools/setup does)")
endif()
set(WHEELIE_ICON_SVG ${CMAKE_SOURCE_DIR}/data/${WHEELIE_APP_ID}.svg)
set(WHEELIE_ICON_SIZES 16 32 48 64 128 256)
foreach(size ${WHEELIE_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${WHEELIE_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${icon} ${WHEELIE_ICON_SVG}
    DEPENDS ${WHEELIE_ICON_SVG} COMMENT "icon at ${size}x${size}" VERBATIM)
  list(APPEND WHEELIE_ICONS ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(wheelie_icons ALL DEPENDS ${WHEELIE_ICONS})
# The project's site, where the AppStream entry points software centres for the homepage and the
# screenshot, and under which the game's rating, more-games and social links live (/rate, /games,
# /social); a packager sets it (-DWHEELIE_HOMEPAGE=https://...). The default is a placeholder on a
# reserved example name, which the game takes for "no page": it then shows none of those buttons.
set(WHEELIE_HOMEPAGE "https://wheelie.example.org" CACHE STRING "the project's web site, without a trailing slash")
# Only the characters of an address, so the value goes into the program as a plain C string.
if(NOT WHEELIE_HOMEPAGE MATCHES "^https?://[-A-Za-z0-9._~:/?#@!$&'()*+,;=%]*[-A-Za-z0-9._~:?#@!$&'()*+,;=%]$")
  message(FATAL_ERROR "WHEELIE_HOMEPAGE must be an http(s) address without a trailing slash, not '${WHEELIE_HOMEPAGE}'")
endif()
target_compile_definitions(wheelie_board PRIVATE WHEELIE_HOMEPAGE="${WHEELIE_HOMEPAGE}")
configure_file(${CMAKE_SOURCE_DIR}/data/${WHEELIE_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${WHEELIE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${WHEELIE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# A .deb whose Depends line dpkg-shlibdeps reads off the linked libraries (dpkg-dev).
set(CPACK_PACKAGE_NAME wheelie)
set(CPACK_PACKAGE_VERSION ${WHEELIE_VERSION})
set(CPACK_PACKAGE_VENDOR "The wheelie developers")
set(CPACK_PACKAGE_CONTACT "The wheelie developers <wheelie@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-on motorbike stunt game")
set(CPACK_PACKAGE_DESCRIPTION "Wheelies, endos, drifts and button tricks across a hundred levels, a garage to build bikes in, and a leaderboard server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libepoxy opens the GL driver at run time, and the game opens SDL when a window opens: no linked
# library shows either.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libsdl2-2.0-0")
set(CPACK_GENERATOR DEB)
include(CPack)
