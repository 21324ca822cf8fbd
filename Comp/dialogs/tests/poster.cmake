# A second process that posts messages to the test dialogs.
add_executable(dialogs_poster ${CMAKE_CURRENT_LIST_DIR}/poster.cpp)
add_dependencies(dialogs_tests dialogs_poster)
