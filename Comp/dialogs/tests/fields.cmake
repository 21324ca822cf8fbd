# Fixtures of the field tests: dialog templates and a host dialog that routes to the controls.
target_sources(dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fieldres/FieldDialogs.rc
                                     ${CMAKE_CURRENT_LIST_DIR}/FieldHost.cpp)
target_include_directories(dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fieldres)
