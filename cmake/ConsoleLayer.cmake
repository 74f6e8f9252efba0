# A console layer (the graph windows, the views) as its two static libraries: the calling folder's
# .cpp files in a ui/ sub-folder of an area join `ui_target` (Qt Widgets), every other one joins
# `core_target` (no widgets). Both see the folder as their include root and link `core_links`;
# the widget library also links the core one and `ui_links`.
function(add_console_layer core_target ui_target)
  cmake_parse_arguments(ARG "" "" "CORE_LINKS;UI_LINKS" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(core_sources "")
  set(ui_sources "")
  foreach(source IN LISTS all_sources)
    if(source MATCHES "/ui/")
      list(APPEND ui_sources ${source})
    else()
      list(APPEND core_sources ${source})
    endif()
  endforeach()

  # A library needs one source even before its first area lands.
  set(empty_source ${CMAKE_CURRENT_BINARY_DIR}/${core_target}Empty.cpp)
  file(WRITE ${empty_source} "// The library's areas add the real sources.\n")
  if(NOT core_sources)
    set(core_sources ${empty_source})
  endif()
  if(NOT ui_sources)
    set(ui_sources ${empty_source})
  endif()

  add_library(${core_target} STATIC ${core_sources})
  set_target_properties(${core_target} PROPERTIES AUTOMOC ON)
  target_include_directories(${core_target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${core_target} PUBLIC ${ARG_CORE_LINKS})
  project_warnings(${core_target})

  add_library(${ui_target} STATIC ${ui_sources})
  set_target_properties(${ui_target} PROPERTIES AUTOMOC ON)
  target_include_directories(${ui_target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${ui_target} PUBLIC ${core_target} ${ARG_UI_LINKS})
  project_warnings(${ui_target})
endfunction()
