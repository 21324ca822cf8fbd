# The profile tests count the registry keys the library opens.
target_sources(util_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RegistryOpenCounter.cpp)
