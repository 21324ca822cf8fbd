# Fixtures of the window, menu, folder and file tests.
set(WINDOWRES_DIR ${CMAKE_CURRENT_LIST_DIR}/windowres)
target_sources(util_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WindowTestSupport.cpp ${WINDOWRES_DIR}/window.rc)
target_include_directories(util_tests PRIVATE ${WINDOWRES_DIR})

# Tests that use real input, the foreground window or a menu's modal loop share the one pointer,
# keyboard and foreground of the session: a program of their own, run alone.
file(GLOB util_input_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/input_*.cpp)
ts_gtest(util_input_tests
  SOURCES ${util_input_sources} ${CMAKE_CURRENT_LIST_DIR}/WindowTestSupport.cpp
          ${WINDOWRES_DIR}/window.rc
  LIBS tsutil
  RUN_SERIAL)
target_include_directories(util_input_tests PRIVATE ${WINDOWRES_DIR})

# A second instance for the single-instance guard: runs the guard on the class given on its
# command line and exits 0 when it was turned away (NULL), 1 when it got the mutex.
add_executable(util_window_instance ${CMAKE_CURRENT_LIST_DIR}/window_instance.cpp)
target_link_libraries(util_window_instance PRIVATE tsutil)
add_dependencies(util_input_tests util_window_instance)
