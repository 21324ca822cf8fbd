# Fixtures of the message box, control base and picture window tests: a string table and a
# dialog template with a placeholder control.
target_sources(dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/controlres/controls.rc
                                     ${CMAKE_CURRENT_LIST_DIR}/BoxCapture.cpp)
target_include_directories(dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/controlres)
