# The progress-bar tests again, with the bar built to stop on undefined behaviour (an
# illegal-instruction crash, no runtime needed): positions outside the range, equal ends and a
# minimum above the maximum are drawn in them.
set(DLG_UBSAN_FLAGS -fsanitize=undefined,float-cast-overflow -fsanitize-undefined-trap-on-error)
add_library(dialogs_progress_ubsan_bar OBJECT ${CMAKE_CURRENT_LIST_DIR}/../ProgressBarWnd.cpp)
target_compile_options(dialogs_progress_ubsan_bar PRIVATE ${DLG_UBSAN_FLAGS})
target_link_libraries(dialogs_progress_ubsan_bar PRIVATE tsutil)
target_include_directories(dialogs_progress_ubsan_bar PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
ts_gtest(dialogs_progress_ubsan_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ProgressBarWnd.cpp $<TARGET_OBJECTS:dialogs_progress_ubsan_bar>
          ${DLG_TEST_KIT}
  LIBS tsdialogs)
target_include_directories(dialogs_progress_ubsan_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                           ${CMAKE_SOURCE_DIR}/Comp/util/tests)
