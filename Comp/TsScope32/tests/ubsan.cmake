# The extreme-input tests again, with the mappers and the tick engine built to stop on undefined
# behaviour (an illegal-instruction crash, no runtime needed): NaN, infinite and huge samples,
# products beyond 32 bits and values beyond int are converted in them.
set(SCOPE_UBSAN_FLAGS -fsanitize=undefined,float-cast-overflow -fsanitize-undefined-trap-on-error)
add_library(tsscope32_ubsan_objects OBJECT
  ${CMAKE_SOURCE_DIR}/Comp/TsScope32/drawing/SampleMapper.cpp ${CMAKE_SOURCE_DIR}/Comp/TsScope32/drawing/MinMaxMapper.cpp
  ${CMAKE_SOURCE_DIR}/Comp/TsScope32/drawing/TwoSlopeMapper.cpp ${CMAKE_SOURCE_DIR}/Comp/TsScope32/panes/TickEngine.cpp
  ${CMAKE_SOURCE_DIR}/Comp/TsScope32/panes/Axis.cpp ${CMAKE_SOURCE_DIR}/Comp/TsScope32/panes/TimeAxis.cpp
  ${CMAKE_SOURCE_DIR}/Comp/TsScope32/drawing/SpanRaster.cpp)
target_compile_options(tsscope32_ubsan_objects PRIVATE ${SCOPE_UBSAN_FLAGS})
if(TS_ARCH STREQUAL "i686")
  target_compile_options(tsscope32_ubsan_objects PRIVATE -msse2 -mfpmath=sse -mstackrealign)
endif()
target_include_directories(tsscope32_ubsan_objects PRIVATE ${CMAKE_SOURCE_DIR}/Comp/TsScope32
                           ${CMAKE_SOURCE_DIR}/Comp/TsScope32/include)
target_link_libraries(tsscope32_ubsan_objects PRIVATE tsutil tsfileclasses)
# The rest of the library (fonts, rulers) comes from the plain build, after these objects.
ts_gtest(tsscope32_ubsan_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/unit_Extremes.cpp $<TARGET_OBJECTS:tsscope32_ubsan_objects>
  LIBS tsscope32 tsfileclasses)
target_include_directories(tsscope32_ubsan_tests PRIVATE ${CMAKE_SOURCE_DIR}/Comp/TsScope32)
