# The English string table compiled into the console foundation: every *.inc file of this
# folder becomes part of one array (entries as described in support/StringTable.h).
function(add_english_strings target)
  file(GLOB inc_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/*.inc)
  list(SORT inc_files)
  set(includes "")
  foreach(inc IN LISTS inc_files)
    string(APPEND includes "#include \"${inc}\"\n")
  endforeach()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/EnglishStrings.cpp)
  # file(CONFIGURE) rewrites only on a change, so a configure run rebuilds nothing.
  file(CONFIGURE OUTPUT ${generated} @ONLY CONTENT
"// Generated from Lumerin/res/strings/*.inc.
#include \"support/StringEntry.h\"
#include <span>

namespace {
constexpr StringEntry kEnglishEntries[] = {
@includes@};
}  // namespace

std::span<const StringEntry> EnglishStringEntries() { return kEnglishEntries; }
")
  target_sources(${target} PRIVATE ${generated})
endfunction()
