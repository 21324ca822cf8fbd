# The HID transport against the simulated amplifier. The program is built into the folder of the
# simulated TsHIDManager.dll (Simulated/amplifier), so that it loads that library in place of the
# real one, which stays beside every other program.
file(GLOB hid_transport_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/hidtransport/*.cpp)
ts_gtest(corvanedriver_hid_tests SOURCES ${hid_transport_test_sources} LIBS tscdriver
         RESOURCE_LOCK ${TS_AMPLIFIER_SERIAL_LOCK})
target_include_directories(corvanedriver_hid_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/hidtransport
                           ${CMAKE_SOURCE_DIR}/Simulated/amplifier)
set_target_properties(corvanedriver_hid_tests PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:simamp_hidmanager>)
add_dependencies(corvanedriver_hid_tests simamp_hidmanager)

# Non-demo handles through the DLL's exports, beside a copy of CorvaneDriver.dll. Each test file
# is built once the exports it calls are in the DLL (marked READY in the export list).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../exports/ExportList.h ready_exports REGEX "READY\\)")
function(hid_api_test_when file)
  foreach(name IN LISTS ARGN)
    if(NOT ready_exports MATCHES " ${name},")
      return()
    endif()
  endforeach()
  set(hid_api_test_sources ${hid_api_test_sources} ${CMAKE_CURRENT_LIST_DIR}/hidtransport/exports/${file} PARENT_SCOPE)
endfunction()
set(hid_api_test_sources "")
hid_api_test_when(test_HidDeviceExports.cpp TSC_FindFirstDevice TSC_FindNextDevice TSC_OpenDevice TSC_CloseDevice
                  TSC_Reset)
hid_api_test_when(test_HidCommandExports.cpp TSC_OpenDevice TSC_Reset TSC_AcquireMeterData TSC_GetCommandCount)
# The end-to-end scenario of the interface tests, built a second time to run on the simulated
# amplifier instead of the demo.
list(APPEND hid_api_test_sources ${CMAKE_CURRENT_LIST_DIR}/exports/test_EndToEnd.cpp)

if(hid_api_test_sources)
  ts_gtest(corvanedriver_hid_api_tests
           SOURCES ${hid_api_test_sources} ${CMAKE_CURRENT_LIST_DIR}/hidtransport/SimAmplifierFixture.cpp
           LIBS CorvaneDriver tsutil tsfileclasses RESOURCE_LOCK ${TS_AMPLIFIER_SERIAL_LOCK})
  target_include_directories(corvanedriver_hid_api_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/hidtransport
                             ${CMAKE_SOURCE_DIR}/Simulated/amplifier)
  target_compile_definitions(corvanedriver_hid_api_tests PRIVATE TSC_TEST_SIMULATED_AMPLIFIER)
  set_target_properties(corvanedriver_hid_api_tests PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:simamp_hidmanager>)
  add_dependencies(corvanedriver_hid_api_tests simamp_hidmanager)
  add_custom_command(TARGET corvanedriver_hid_api_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:CorvaneDriver>
            $<TARGET_FILE_DIR:corvanedriver_hid_api_tests>)
endif()
