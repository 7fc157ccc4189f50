# The manual pages, filled in with the version and the install's places and
# compressed as Debian keeps them (gzip -9n: no name, no time stamp, so the
# same page gives the same bytes).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(HOPJIG_MANUAL_PAGES hopjig.6 hopjig-tool.1)
set(pages "")
foreach(page IN LISTS HOPJIG_MANUAL_PAGES)
  configure_file(man/${page}.in man/${page} @ONLY)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/man/${page}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND pages ${out})
  string(REGEX REPLACE ".*\\." "" section "${page}")
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${pages})
