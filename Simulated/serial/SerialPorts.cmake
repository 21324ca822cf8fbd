# The simulated COM ports that serial tests use (include this file to get the names):
#   TS_SERIAL_PORTS_FIXTURE  ctest fixture that starts and stops them
#   TS_SERIAL_PORTS_LOCK     resource lock: one serial test program at a time
#   TS_SERIAL_PORTS_ENV      environment that tells a test program where the state file, the
#                            control file and the port logs are
# COM3 and COM16 answer from answers.json; COM3 and COM12 answer the AT9 commands as a knob panel,
# COM4 as some other device, the other pseudo-terminals not at all; COM15 is a null device, COM14 a
# missing port and COM13 the host's serial line (never written to).
set(TS_SERIAL_PORTS_DIR ${CMAKE_BINARY_DIR}/serial-ports)
set(TS_SERIAL_PORTS_FIXTURE SERIALPORTS)
set(TS_SERIAL_PORTS_LOCK serialports)
set(TS_SERIAL_PORTS_ENV "TS_SERIAL_STATE=Z:${TS_SERIAL_PORTS_DIR}/state"
                        "TS_SERIAL_DIR=Z:${TS_SERIAL_PORTS_DIR}")
