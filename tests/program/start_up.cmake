# Runs the real program in a fresh copy of the runtime tree: the engine core
# alone prints exactly the start-up lines and ends with 0, and a windowed mode
# without a display ends with a message and a non-zero code, not a crash.
file(REMOVE_RECURSE ${OUT})
string(REPLACE " " ";" MANIFESTS "${MANIFESTS}")
execute_process(COMMAND ${RESGEN} ${OUT} ${MANIFESTS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not make the runtime tree")
endif()
set(WORK ${OUT}/Buildings/Windows_x86_Ed)
file(COPY_FILE ${EXE} ${WORK}/velmoran)
file(WRITE ${OUT}/Engine/Temp/left-over.txt "staged by an earlier run")

set(expected
"[ID: 1] Velmoran Game Engine: starting
[ID: 2] The engine managers: initialization
[ID: 3] LogManager: working
[ID: 4] ConfigurationManager: working
[ID: 5] RenderManager: working
[ID: 6] ResourceManager: working
[ID: 7] MapManager: working
[ID: 8] FlowManager: working
[ID: 9] AnimationTechnologyManager: working
[ID: 10] SoundManager: working
[ID: 11] VelmoranWorld: was successfully loaded
[ID: 12] The engine managers was successfully initialized
[ID: 13] Velmoran Game Engine: working
")

foreach(args "" "-other" "-editor;two")
  execute_process(COMMAND ${WORK}/velmoran ${args} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "'velmoran ${args}' ended with ${rc}: ${err}")
  endif()
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "'velmoran ${args}' printed:\n${out}\nexpected:\n${expected}")
  endif()
endforeach()
file(GLOB staged ${OUT}/Engine/Temp/*)
if(staged)
  message(FATAL_ERROR "the staging folder was not emptied: ${staged}")
endif()

foreach(mode -editor -game)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${WORK}/velmoran ${mode}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc MATCHES "^[0-9]+$" OR rc EQUAL 0)
    message(FATAL_ERROR "'velmoran ${mode}' without a display ended with '${rc}'")
  endif()
  if(NOT err MATCHES "could not start")
    message(FATAL_ERROR "'velmoran ${mode}' without a display said: ${err}")
  endif()
endforeach()
