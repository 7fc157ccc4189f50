# Installs the build BUILD into a fresh PREFIX, as a user's install would;
# then removes it again with the uninstall script and the install's manifest,
# and installs it once more for the tests that read it. The build's own
# manifest (of a make install) stays as it was.
set(manifest ${BUILD}/install_manifest.txt)
set(kept ${BUILD}/install_manifest.txt.kept-by-test)
file(REMOVE ${kept})
if(EXISTS ${manifest})
  file(RENAME ${manifest} ${kept})
endif()

function(restore_manifest)
  file(REMOVE ${manifest})
  if(EXISTS ${kept})
    file(RENAME ${kept} ${manifest})
  endif()
endfunction()
function(fail message)
  restore_manifest()
  message(FATAL_ERROR "${message}")
endfunction()

function(install_into_prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("install failed with ${status}: ${out}${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${PREFIX})
install_into_prefix()
execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -P ${UNINSTALL}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("uninstall failed with ${status}: ${out}${err}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES false ${PREFIX}/*)
if(left)
  fail("files left after the uninstall: ${left}")
endif()
file(GLOB_RECURSE folders LIST_DIRECTORIES true ${PREFIX}/*)
foreach(folder IN LISTS folders)
  get_filename_component(name ${folder} NAME)
  if(name STREQUAL "hopjig")
    fail("the game's own folder is left after the uninstall: ${folder}")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
install_into_prefix()
restore_manifest()
