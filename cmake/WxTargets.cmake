# Two imported targets from wx-config: wx::base (no GUI, for the engine) and
# wx::gui (everything the windows need). CMake's FindwxWidgets keeps one global
# component set, which cannot give the engine a smaller link than the editor.
find_program(WX_CONFIG_EXECUTABLE NAMES wx-config REQUIRED)

function(_velmoran_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG_EXECUTABLE} --cxxflags ${libs}
                  OUTPUT_VARIABLE _cxx OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${WX_CONFIG_EXECUTABLE} --libs ${libs}
                  OUTPUT_VARIABLE _libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(_cxx UNIX_COMMAND "${_cxx}")
  separate_arguments(_libs UNIX_COMMAND "${_libs}")
  set(_inc)
  set(_defs)
  set(_opts)
  foreach(f IN LISTS _cxx)
    if(f MATCHES "^-I(.*)")
      list(APPEND _inc ${CMAKE_MATCH_1})
    elseif(f MATCHES "^-DwxUSE_GUI=")
      # Left to each target: the engine sets it privately, so that GUI code
      # including engine headers is not compiled as a console program.
    elseif(f MATCHES "^-D(.*)")
      list(APPEND _defs ${CMAKE_MATCH_1})
    else()
      list(APPEND _opts ${f})
    endif()
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_inc}"
    INTERFACE_COMPILE_DEFINITIONS "${_defs}"
    INTERFACE_COMPILE_OPTIONS "${_opts}"
    INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

execute_process(COMMAND ${WX_CONFIG_EXECUTABLE} --version OUTPUT_VARIABLE WX_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE)
if(WX_VERSION VERSION_LESS 3.2)
  message(FATAL_ERROR "wxWidgets 3.2 is needed, wx-config reports ${WX_VERSION}")
endif()
_velmoran_wx_target(wx::base "base")
_velmoran_wx_target(wx::gui "gl,propgrid,aui,richtext,html,xml,core,base")

# A GUI library of the program; a library without sources yet is an interface
# target, so that its users link it all the same.
function(velmoran_gui_library name sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
