# The HID transport against the simulated amplifier. The program is built into the folder of the
# simulated TsHIDManager.dll (Simulated/amplifier), so that it loads that library in place of the
# real one, which stays beside every other program.
file(GLOB hid_transport_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/hidtransport/*.cpp)
ts_gtest(corvanedriver_hid_tests SOURCES ${hid_transport_test_sources} LIBS tscdriver
         RESOURCE_LOCK trace_viewer)
target_include_directories(corvanedriver_hid_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/hidtransport
                           ${CMAKE_SOURCE_DIR}/Simulated/amplifier)
set_target_properties(corvanedriver_hid_tests PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:simamp_hidmanager>)
add_dependencies(corvanedriver_hid_tests simamp_hidmanager)
