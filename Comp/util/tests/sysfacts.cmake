# Fixtures of the system-facts and drawing tests.

# A program that reports system facts from a process of its own: the tests copy it once per
# Windows version (Wine picks the version by file name) and start it with the settings under test.
add_executable(sysfacts_probe ${CMAKE_CURRENT_LIST_DIR}/sysfacts_probe.cpp)
target_link_libraries(sysfacts_probe PRIVATE tsutil)
add_dependencies(util_tests sysfacts_probe)
target_sources(util_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SysfactsProbe.cpp)
