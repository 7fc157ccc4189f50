# The desktop's view of the game: the menu entry (it starts the game in its
# window, keeping its files in the user's data folder), the icon in the
# hicolor theme at each size drawn, and the AppStream metainfo that software
# centres read. The entry and the metainfo are named after the game's
# AppStream id.
set(HOPJIG_APP_ID io.github.hopjig.Hopjig)
install(FILES data/${HOPJIG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)

# Each icon as FILE:SIZE, installed as hicolor/SIZE/apps/hopjig.png.
set(HOPJIG_ICONS
  data/hopjig.png:48x48
)
foreach(icon IN LISTS HOPJIG_ICONS)
  string(REPLACE ":" ";" icon "${icon}")
  list(GET icon 0 file)
  list(GET icon 1 size)
  install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}/apps
          RENAME hopjig.png)
endforeach()

configure_file(data/${HOPJIG_APP_ID}.metainfo.xml.in ${HOPJIG_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${HOPJIG_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
