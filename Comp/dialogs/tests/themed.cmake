# The spinner's visual-styles drawing: a test program placed beside the common-controls stand-in
# that reports version 6.0, and started with Wine told to load that one instead of its own.
ts_gtest(dialogs_themed_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/themed_SpinnerPixels.cpp
         ${DLG_TEST_KIT} LIBS tsdialogs uxtheme)
set_target_properties(dialogs_themed_tests PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/comctl6
  # The session's prefix already exists, so the overrides that keep its making quiet are not needed.
  CROSSCOMPILING_EMULATOR "env;WINEPREFIX=${TS_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=comctl32=n;${TS_WINE}")
target_include_directories(dialogs_themed_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                           ${CMAKE_SOURCE_DIR}/Comp/util/tests)
add_dependencies(dialogs_themed_tests sysfacts_comctl6)
