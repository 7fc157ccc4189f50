# Unpacks the one package FOLDER/hopjig_VERSION-*.deb into a fresh ROOT with
# dpkg -x, and writes the package's path into LIST for the tests.
file(GLOB packages ${FOLDER}/hopjig_${VERSION}-*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package hopjig_${VERSION}-*.deb in ${FOLDER} (make package), found: ${packages}")
endif()
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT})
execute_process(COMMAND dpkg -x ${packages} ${ROOT}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg -x ${packages} failed with ${status}: ${out}${err}")
endif()
file(WRITE ${LIST} "${packages}")
