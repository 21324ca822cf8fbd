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
  OWN_DESKTOP)
target_include_directories(util_input_tests PRIVATE ${WINDOWRES_DIR})

# A second instance for the single-instance guard: runs the guard on the class given on its
# command line and exits 0 when it was turned away (NULL), 1 when it got the mutex.
add_executable(util_window_instance ${CMAKE_CURRENT_LIST_DIR}/window_instance.cpp)
target_link_libraries(util_window_instance PRIVATE tsutil)
add_dependencies(util_input_tests util_window_instance)

# Files and folders.
target_sources(util_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ScratchFolder.cpp)

# A probe of the folder helpers that the drive tests copy elsewhere (another drive, a Suite\Bin
# tree, a name that Wine runs as Windows 98) and run there.
add_executable(util_folder_probe ${CMAKE_CURRENT_LIST_DIR}/folder_probe.cpp)
target_link_libraries(util_folder_probe PRIVATE tsutil)

# Tests that need drive letters and a share mapped in the Wine prefix. The mappings are links in
# the prefix's dosdevices folder made by a fixture; the program runs alone on its seat, since mapped
# letters are seen by every program of the session.
add_executable(util_drive_tests ${CMAKE_CURRENT_LIST_DIR}/drive_Folders.cpp
                                ${CMAKE_CURRENT_LIST_DIR}/ScratchFolder.cpp)
target_link_libraries(util_drive_tests PRIVATE tsutil GTest::gtest_main)
target_include_directories(util_drive_tests PRIVATE ${CMAKE_SOURCE_DIR}/Comp/testsupport)
add_dependencies(util_drive_tests util_folder_probe)
# window_drive_tests(name letters share filter): maps the letters (or "free": every letter still
# free) and the share (server/share, or "none") around a run of util_drive_tests with the filter.
function(window_drive_tests name letters share filter)
  if(NOT TS_RUN_WINE_TESTS)
    return()
  endif()
  ts_seat_of(util_${name}_tests seat)
  foreach(action map unmap)
    ts_add_test(NAME util_${name}_${action}
      COMMAND ${CMAKE_COMMAND} -DACTION=${action} -DWINEPREFIX=${seat}/wineprefix
              -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/window_${name} -DLETTERS=${letters}
              -DSHARE=${share} -P ${WINDOWRES_DIR}/drive-mapping.cmake)
  endforeach()
  set_tests_properties(util_${name}_map PROPERTIES FIXTURES_SETUP util_${name})
  set_tests_properties(util_${name}_unmap PROPERTIES FIXTURES_CLEANUP util_${name})
  ts_add_test(NAME util_${name}_tests COMMAND util_drive_tests --gtest_filter=${filter}
              FIXTURES util_${name} OWN_DESKTOP)
  # The mapping's fixtures go on the tests' seat, where nothing else runs meanwhile.
  ts_own_desktop(util_${name}_map util_${name}_unmap)
endfunction()
window_drive_tests(drives q tswinsrv/share -DriveLettersAllMapped.*)
window_drive_tests(drives_all free none DriveLettersAllMapped.*)
if(TS_RUN_WINE_TESTS)
  # The second mapping takes every letter still free: it starts once the first is gone.
  set_tests_properties(util_drives_all_map PROPERTIES DEPENDS util_drives_unmap)
endif()
