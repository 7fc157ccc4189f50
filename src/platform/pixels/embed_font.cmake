# Writes the bytes of a PSF font (gzip-compressed or not) as a C++ array.
# Input: FONT, GZIP, OUT.
set(raw ${OUT}.psf)
if(FONT MATCHES "\\.gz$")
  execute_process(COMMAND ${GZIP} -dc ${FONT} OUTPUT_FILE ${raw} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Cannot decompress ${FONT}")
  endif()
else()
  configure_file(${FONT} ${raw} COPYONLY)
endif()
file(READ ${raw} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
get_filename_component(name ${FONT} NAME)
file(WRITE ${OUT}
  "// Generated from the console font ${name}; do not edit.\n"
  "#include \"platform/pixels/console_font.h\"\n\n"
  "namespace hj {\n"
  "namespace {\n"
  "const std::uint8_t kBytes[${size}] = {${bytes}};\n"
  "}  // namespace\n\n"
  "std::span<const std::uint8_t> ConsoleFontBytes() {\n"
  "    return kBytes;\n"
  "}\n"
  "}  // namespace hj\n")
