# CI builds everything from scratch without a compiler cache, so there each Qt library reads Qt's
# headers once, as a precompiled header, instead of once per file. Off by default: a compiler
# cache does not reuse compilations that use a precompiled header.
option(PRECOMPILE_QT_HEADERS "Precompile Qt's headers for the Qt libraries, as CI does" OFF)

set(QT_CORE_PCH_HEADERS <QObject> <QString> <QStringList> <memory> <string> <vector>)
set(QT_WIDGETS_PCH_HEADERS ${QT_CORE_PCH_HEADERS} <QApplication> <QPainter> <QWidget>)

# Called once every library exists: the ones not built yet are skipped.
function(precompile_qt_headers)
  if(NOT PRECOMPILE_QT_HEADERS)
    return()
  endif()
  foreach(target LumerinFoundationCore LumerinGraphsCore LumerinViewsCore HalvickCore)
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${QT_CORE_PCH_HEADERS})
    endif()
  endforeach()
  foreach(target LumerinFoundationUi LumerinGraphsUi LumerinViewsUi LumerinShellObjects HalvickUi QRDPropertiesObjects)
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${QT_WIDGETS_PCH_HEADERS})
    endif()
  endforeach()
endfunction()

# The sanitizer builds link large test programs; mold links them several times faster than the
# default linker, which matters most in CI, where every program is linked from scratch.
option(USE_MOLD "Link with mold when it is installed" ON)
find_program(MOLD_LINKER mold)
if(USE_MOLD AND MOLD_LINKER)
  add_link_options(-fuse-ld=mold)
endif()
