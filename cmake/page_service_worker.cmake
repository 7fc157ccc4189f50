# Writes the page's service worker OUT from TEMPLATE: the build named by the
# SHA-256 of the page's FILES (in FOLDER, separated by commas), which it keeps
# for offline play.
string(REPLACE "," ";" FILES "${FILES}")
set(sum "")
foreach(file IN LISTS FILES)
  file(SHA256 ${FOLDER}/${file} one)
  string(APPEND sum "${file}:${one};")
endforeach()
string(SHA256 build "${sum}")
string(SUBSTRING "${build}" 0 16 HOPJIG_PAGE_BUILD)
set(HOPJIG_PAGE_FILES "'./'")
foreach(file IN LISTS FILES)
  string(APPEND HOPJIG_PAGE_FILES ", '${file}'")
endforeach()
configure_file(${TEMPLATE} ${OUT} @ONLY)
