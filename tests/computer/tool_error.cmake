# Runs hopjig-tool with ARGS (a ;-list) and checks the error contract: exit
# status 2, nothing on stdout, one line on stderr.
execute_process(COMMAND ${TOOL} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT count EQUAL 1)
  message(FATAL_ERROR "status ${status}, stdout '${out}', stderr '${err}'")
endif()
