# Writes the page's service worker: the template with the version of the page
# (from the SHA-256 of its files) and each file's SHA-256, which the worker
# checks at install.
#   cmake -DFOLDER=build-web -DTEMPLATE=service_worker.js -DFILES=a,b,c -P web_service_worker.cmake
foreach(variable FOLDER TEMPLATE FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "web_service_worker.cmake needs -D${variable}=")
  endif()
endforeach()

string(REPLACE "," ";" FILES "${FILES}")
set(entries "")
set(summary "")
foreach(name IN LISTS FILES)
  file(SHA256 "${FOLDER}/${name}" digest)
  list(APPEND entries "  \"${name}\": \"${digest}\"")
  string(APPEND summary "${name} ${digest}\n")
endforeach()
list(JOIN entries ",\n" entries)
set(HOPJIG_WEB_FILES "{\n${entries},\n}")
string(SHA256 version "${summary}")
string(SUBSTRING "${version}" 0 16 HOPJIG_WEB_VERSION)
configure_file("${TEMPLATE}" "${FOLDER}/service-worker.js" @ONLY)
