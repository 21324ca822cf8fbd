# The recording device: a test-only amplifier that logs every command report and answers from a
# script. It is linked into the driver's unit tests, never into the DLL.
target_sources(corvanedriver_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RecordingDevice.cpp)
target_include_directories(corvanedriver_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
