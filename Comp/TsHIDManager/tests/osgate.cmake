# The system-gate probe, copied once per system version the test sets for a program name
# (Wine chooses the reported version by the executable's name).
add_executable(hid_os_probe ${CMAKE_CURRENT_LIST_DIR}/hid_os_probe.cpp)
target_link_libraries(hid_os_probe PRIVATE TsHIDManager)
foreach(version win95 nt40 win98 winme)
  add_custom_command(TARGET hid_os_probe POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:hid_os_probe>
            $<TARGET_FILE_DIR:hid_os_probe>/hid_os_${version}.exe)
endforeach()
add_dependencies(hid_tests hid_os_probe)
