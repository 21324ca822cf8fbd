# Fixtures of the trace and profile tests:
# - util_module_a.dll and util_module_b.dll, two DLLs that each link the library, to show which
#   state each module keeps for itself and which the process shares; util_module_fresh.dll, the
#   same again, loaded and freed by tests that need a module's state as it is at load;
# - trace_viewer.exe, a stand-in trace viewer that records the packets it receives;
# - the child mode of util_tests (--trace-child), run by the tests under the debug API or plainly;
# - a debug output monitor, as debug-output viewers keep one.
foreach(name util_module_a util_module_b util_module_fresh)
  add_library(${name} SHARED ${CMAKE_CURRENT_SOURCE_DIR}/ModuleProbe.cpp)
  target_link_libraries(${name} PRIVATE tsutil)
  set_target_properties(${name} PROPERTIES PREFIX "")
endforeach()

add_executable(trace_viewer ${CMAKE_CURRENT_SOURCE_DIR}/TraceViewer.cpp)

target_sources(util_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/TraceTestSupport.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TraceChildMode.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DebugOutputMonitor.cpp)
target_include_directories(util_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_dependencies(util_tests util_module_a util_module_b util_module_fresh trace_viewer)

# Trace output tests start viewers that every process of the session would find (and lose its
# debugger output to): they run apart, under one lock. Tests elsewhere that watch trace output
# take the same lock.
ts_add_test(NAME util_trace_output
  COMMAND util_tests --gtest_filter=TraceOutput*
  RESOURCE_LOCK trace_viewer
  ENVIRONMENT TS_TRACE_OUTPUT_TESTS=1)
