# The Debian package, built by CPack from the install (make package): its
# dependencies read off the shared libraries the programs link. Every install
# has the copyright file in the doc folder; the package's own install
# (HOPJIG_DEBIAN_PACKAGE) adds its changelog and the override of lintian's
# one complaint that does not apply to a package made outside Debian's
# archive.
option(HOPJIG_DEBIAN_PACKAGE "Install as the Debian package does: its changelog and lintian override too" OFF)
set(HOPJIG_MAINTAINER "the HOPJIG developers <hopjig@hopjig.github.io>")
install(FILES data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(HOPJIG_DEBIAN_PACKAGE)
  configure_file(data/changelog.Debian.in changelog.Debian @ONLY)
  set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian
    COMMENT "Compressing the package's changelog")
  add_custom_target(package_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES data/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME hopjig)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hopjig)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${HOPJIG_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "race game for two sides on a small board")
# The long description; CPack puts the summary before it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "HOPJIG is a race between WHITE and BLACK across a board of 4 to 6 rows by
4 to 8 columns, drawn on an 80 by 25 text screen as the PC's colour or
monochrome display showed it, in a terminal or in a window of its own.
Each side is played from the keyboard or by the computer, switchable at
any moment, so you can play a friend, play the computer or watch it play
itself.
.
Two rule sets with rook, queen and capture options, a computer opponent
of nine levels that shows the line it prefers, a game clock, a tally of
results, and a game left unfinished resumed at the next start.
.
The package also holds hopjig-tool, which counts, scores and searches
the positions of saved games.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://hopjig.github.io/)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/;/\\\\.git/;node_modules/")
include(CPack)
