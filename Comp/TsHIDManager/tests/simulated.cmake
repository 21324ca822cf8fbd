# The library against simulated devices (Simulated/hid): hid_sim_tests runs in the folder of the
# test-only hid.dll and setupapi.dll, with a copy of the library, and Wine loads those two
# libraries for this program only.
file(GLOB hid_sim_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/simulated/test_*.cpp)
# The library's classes are also compiled in, over an allocator that guards every block.
ts_gtest(hid_sim_tests SOURCES ${hid_sim_test_sources} ${CMAKE_CURRENT_LIST_DIR}/simulated/GuardedAlloc.cpp
         LIBS TsHIDManager tshidcore tssimhid FIXTURES hid_sim_overrides)
target_include_directories(hid_sim_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(hid_sim_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:simhid_hid>)
add_dependencies(hid_sim_tests simhid_hid simhid_setupapi)
add_custom_command(TARGET hid_sim_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:TsHIDManager> $<TARGET_FILE_DIR:hid_sim_tests>)

if(TS_RUN_WINE_TESTS)
  string(REPLACE "/" "\\" overrides "Z:${CMAKE_CURRENT_LIST_DIR}/simulated/simhid-overrides.reg")
  add_test(NAME hid_sim_overrides COMMAND env ${TS_WINE_ENV} ${TS_WINE} regedit /S ${overrides})
  set_tests_properties(hid_sim_overrides PROPERTIES FIXTURES_SETUP hid_sim_overrides FIXTURES_REQUIRED WINEPREFIX)
endif()
