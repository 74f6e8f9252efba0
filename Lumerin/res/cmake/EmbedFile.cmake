# cmake -DINPUT=<file> -DOUTPUT=<source> -DFUNCTION=<name> -P EmbedFile.cmake
# Writes a C++ source whose function <name>() returns the file's bytes.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
if(hex_length EQUAL 0)
  set(bytes "0")
endif()
file(WRITE ${OUTPUT}.tmp "// Generated from ${INPUT}.
#include <span>

namespace {
alignas(16) constexpr unsigned char kBytes[] = {
${bytes}};
}  // namespace

std::span<const unsigned char> ${FUNCTION}() { return {kBytes, sizeof kBytes - (${hex_length} == 0)}; }
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
