# The dialog test kit (modal loops, keys, real input, pixels), the real-input program and a
# second module that links the library and starts it with its own module handle.
set(DLG_TEST_KIT ${CMAKE_CURRENT_LIST_DIR}/DialogTestKit.cpp
                 ${CMAKE_SOURCE_DIR}/Comp/util/tests/WindowTestSupport.cpp)
target_sources(dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DialogTestKit.cpp)

# Tests that use real input share the one pointer and foreground of the session: run alone.
file(GLOB dialogs_input_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/input_*.cpp)
ts_gtest(dialogs_input_tests SOURCES ${dialogs_input_sources} ${DLG_TEST_KIT} LIBS tsdialogs
         OWN_DESKTOP)
target_include_directories(dialogs_input_tests PRIVATE ${CMAKE_SOURCE_DIR}/Comp/util/tests)

add_library(dialogs_testmodule MODULE ${CMAKE_CURRENT_LIST_DIR}/testmodule.cpp)
target_link_libraries(dialogs_testmodule PRIVATE tsdialogs)
set_target_properties(dialogs_testmodule PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(dialogs_tests dialogs_testmodule)

# Message boxes and modal dialogs take the foreground, and their tests check where the focus
# goes: the program runs alone on a seat, so that it neither disturbs nor is disturbed by another's
# focus.
ts_own_desktop(dialogs_tests)
# The input program also finds reads of freed objects: GuardHeap.cpp replaces operator new.
target_sources(dialogs_input_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/controlres/controls.rc
                                           ${CMAKE_CURRENT_LIST_DIR}/BoxCapture.cpp
                                           ${CMAKE_CURRENT_LIST_DIR}/GuardHeap.cpp)
target_include_directories(dialogs_input_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/controlres
                                                       ${CMAKE_CURRENT_LIST_DIR})
