# Which library a benchmark or fuzz target links, from its file name:
# *_kestor_* the session library, *_snmp_agent* the SNMP agent, *_snmp* the SNMP engine,
# *_console_* the console foundation, fuzz_graphs_* the graph windows' core (no widgets),
# *_graphs_live* and *_shell_* the console's shell on the static session library, *_graphs_* the graph windows,
# *_views_* the views, *_halvick* the calculator core, *_qrd* the recording page;
# anything else the protocol library.
function(library_for_source name out)
  if(name MATCHES "_kestor_|_recording")
    set(library KestorStatic)
  elseif(name MATCHES "_snmp_agent")
    set(library LumerinSnmpAgent)
  elseif(name MATCHES "_snmp")
    set(library LumerinSnmp)
  elseif(name MATCHES "_graphs_live|_shell_")
    set(library LumerinShellOnStatic)
  elseif(name MATCHES "^fuzz_graphs_")
    set(library LumerinGraphsCore)
  elseif(name MATCHES "_graphs_")
    set(library LumerinGraphsUi)
  elseif(name MATCHES "_views_")
    set(library LumerinViewsUi)
  elseif(name MATCHES "_console_")
    set(library LumerinFoundationUi)
  elseif(name MATCHES "_halvick")
    set(library HalvickCore)
  elseif(name MATCHES "_qrd")
    set(library QRDPropertiesStatic)
  else()
    set(library SarnStatic)
  endif()
  set(${out} ${library} PARENT_SCOPE)
endfunction()
