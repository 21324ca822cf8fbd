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

# Non-demo handles through the DLL's exports, beside a copy of CorvaneDriver.dll. Built once the
# exports that open a device are in the DLL (marked READY in the export list).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../exports/ExportList.h open_device_export
     REGEX "TSC_OpenDevice, .*READY\\)")
if(open_device_export)
  file(GLOB hid_api_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/hidtransport/exports/test_*.cpp)
  ts_gtest(corvanedriver_hid_api_tests
           SOURCES ${hid_api_test_sources} ${CMAKE_CURRENT_LIST_DIR}/hidtransport/SimAmplifierFixture.cpp
           LIBS CorvaneDriver tsutil RESOURCE_LOCK trace_viewer)
  target_include_directories(corvanedriver_hid_api_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/hidtransport
                             ${CMAKE_SOURCE_DIR}/Simulated/amplifier)
  set_target_properties(corvanedriver_hid_api_tests PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:simamp_hidmanager>)
  add_dependencies(corvanedriver_hid_api_tests simamp_hidmanager)
  add_custom_command(TARGET corvanedriver_hid_api_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:CorvaneDriver>
            $<TARGET_FILE_DIR:corvanedriver_hid_api_tests>)
endif()
