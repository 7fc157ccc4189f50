# The desktop's view of the game: the menu entry (it starts the game in its
# window, keeping its files in the user's data folder), the icon in the
# hicolor theme at each size drawn, and the AppStream metainfo that software
# centres read. The entry and the metainfo are named after the game's
# AppStream id.
set(HOPJIG_APP_ID io.github.hopjig.Hopjig)
install(FILES data/${HOPJIG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)

# The icon at each size drawn (data/icons/hopjig-N.png, N by N pixels), as
# hicolor/NxN/apps/hopjig.png.
set(HOPJIG_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size IN LISTS HOPJIG_ICON_SIZES)
  install(FILES data/icons/hopjig-${size}.png RENAME hopjig.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

configure_file(data/${HOPJIG_APP_ID}.metainfo.xml.in ${HOPJIG_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${HOPJIG_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
