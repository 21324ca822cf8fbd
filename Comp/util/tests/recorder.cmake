# A program that records how it was started, for the tests of other components that start
# programs or open addresses through the shell (ArgsRecorder.cpp; TestUrlScheme.h registers it
# as a scheme's handler).
add_executable(ts_args_recorder ${CMAKE_CURRENT_LIST_DIR}/ArgsRecorder.cpp)
set_target_properties(ts_args_recorder PROPERTIES OUTPUT_NAME args_recorder)
