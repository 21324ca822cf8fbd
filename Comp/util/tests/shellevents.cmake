# Shell and sound-event functions: a program of their own, because its registry keys under
# AppEvents are shared with the scope driver's tests (one resource lock).
ts_gtest(util_shellevents_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/shellevents/test_ShellEvents.cpp
         LIBS tsutil RESOURCE_LOCK appevents)
