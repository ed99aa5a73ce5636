# Starts the host script, runs examples/message-host.emu with the headless host against it, and
# checks what the script received. The script is started here, right before the run, so that a
# busy machine cannot let its two minutes pass before the model connects.
#   cmake -DKORVEX_RUN=... -DPYTHON=... -DHOST_SCRIPT=... -DMODEL=... -DWORK=... -DRECEIVED=...
#         -DEXPECTED=... -P MessageHostRun.cmake
# The run works on a copy of the model in WORK, with the user's folders pointed into it, so that
# nothing is written beside the example or into the user's own folders.
foreach(_v KORVEX_RUN PYTHON HOST_SCRIPT MODEL WORK RECEIVED EXPECTED)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "${_v} is not set")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK}/config ${WORK}/data ${WORK}/cache ${WORK}/state)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_DATA_HOME} ${WORK}/data)
set(ENV{XDG_CACHE_HOME} ${WORK}/cache)
set(ENV{XDG_STATE_HOME} ${WORK}/state)
get_filename_component(_name ${MODEL} NAME)
file(COPY ${MODEL} DESTINATION ${WORK})

# The script returns once both its ports listen, going on in the background.
execute_process(COMMAND ${PYTHON} ${HOST_SCRIPT} --background --record ${RECEIVED}
                RESULT_VARIABLE _host_status OUTPUT_VARIABLE _host_out ERROR_VARIABLE _host_err TIMEOUT 30)
if(NOT _host_status EQUAL 0)
  message(FATAL_ERROR "the host script did not start (${_host_status}):\n${_host_out}\n${_host_err}")
endif()

# The run starts in an empty folder of its own, which it must leave empty.
file(REMOVE_RECURSE ${WORK}/start)
file(MAKE_DIRECTORY ${WORK}/start)
execute_process(COMMAND ${KORVEX_RUN} ${WORK}/${_name} --step 0.5 --seconds 60 --realtime 10
                WORKING_DIRECTORY ${WORK}/start
                RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT 60)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "korvex-run ended with ${_status}:\n${_out}\n${_err}")
endif()
if(NOT _out MATCHES "korvex-run: 60\\.000 simulated seconds, 1 loads made, 1 reached a sink, 3 elements\n$")
  message(FATAL_ERROR "unexpected summary:\n${_out}\n${_err}")
endif()
file(GLOB _left RELATIVE ${WORK}/start ${WORK}/start/*)
if(_left)
  message(FATAL_ERROR "the run wrote in the folder it started in: ${_left}")
endif()

# The script writes what it received once the device has closed its connection.
foreach(_i RANGE 100)
  if(EXISTS ${RECEIVED})
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()
if(NOT EXISTS ${RECEIVED})
  message(FATAL_ERROR "the host script recorded nothing in ${RECEIVED}")
endif()
file(READ ${RECEIVED} _received HEX)
file(READ ${EXPECTED} _expected HEX)
if(NOT _received STREQUAL _expected)
  message(FATAL_ERROR "the host received other bytes than ${EXPECTED} (hex):\n${_received}\nexpected:\n${_expected}")
endif()
