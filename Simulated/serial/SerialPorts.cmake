# The simulated COM ports that serial tests use (include this file to get the names):
#   TS_SERIAL_PORTS_FIXTURE  ctest fixture that starts and stops them
#   TS_SERIAL_PORTS_LOCK     resource lock: one serial test program at a time
#   TS_SERIAL_PORTS_ENV      environment that tells a test program where the state file, the
#                            control file and the port logs are (TS_SERIAL_PORTS_LIVE_DIR)
# COM3 and COM16 answer from answers.json; COM3 and COM12 answer the AT9 commands as a knob panel,
# COM4 as some other device, the other pseudo-terminals not at all; COM15 is a null device, COM14 a
# missing port and COM13 the host's serial line (never written to).
set(TS_SERIAL_PORTS_DIR ${CMAKE_BINARY_DIR}/serial-ports)
# The port logs, the state and the control file, which the ports write and read between a command
# and its answer, live in memory where the system has it: on a busy disk a write can wait for longer
# than a driver waits for an answer. One folder per build tree.
if(IS_DIRECTORY /dev/shm)
  string(MD5 ts_tree_id "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${ts_tree_id}" 0 12 ts_tree_id)
  set(TS_SERIAL_PORTS_LIVE_DIR /dev/shm/corvane-serial-${ts_tree_id})
else()
  set(TS_SERIAL_PORTS_LIVE_DIR ${TS_SERIAL_PORTS_DIR})
endif()
set(TS_SERIAL_PORTS_FIXTURE SERIALPORTS)
set(TS_SERIAL_PORTS_LOCK serialports)
set(TS_SERIAL_PORTS_ENV "TS_SERIAL_STATE=Z:${TS_SERIAL_PORTS_LIVE_DIR}/state"
                        "TS_SERIAL_DIR=Z:${TS_SERIAL_PORTS_LIVE_DIR}")
