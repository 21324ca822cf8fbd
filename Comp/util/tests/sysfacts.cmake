# Fixtures of the system-facts and drawing tests. The test DLLs are modules: no import libraries
# (one of them is named comctl32).

# A program that reports system facts from a process of its own: the tests copy it once per
# Windows version (Wine picks the version by file name) and start it with the settings under test.
add_executable(sysfacts_probe ${CMAKE_CURRENT_LIST_DIR}/sysfacts_probe.cpp)
target_link_libraries(sysfacts_probe PRIVATE tsutil)
add_dependencies(util_tests sysfacts_probe)
target_sources(util_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SysfactsProbe.cpp)

# DLLs with a version resource, each leaving out what its name says, and one without any.
set(sysfacts_version_dlls
  "same:HAS_INTERNAL,PRODUCT_SAME,HAS_PRODUCT_VERSION,HAS_FILE_VERSION"
  "differ:HAS_INTERNAL,PRODUCT_OTHER,HAS_PRODUCT_VERSION,HAS_FILE_VERSION"
  "nointernal:PRODUCT_SAME,HAS_PRODUCT_VERSION,HAS_FILE_VERSION"
  "noproduct:HAS_INTERNAL,HAS_PRODUCT_VERSION,HAS_FILE_VERSION"
  "noproductversion:HAS_INTERNAL,PRODUCT_SAME,HAS_FILE_VERSION"
  "nofileversion:HAS_INTERNAL,PRODUCT_OTHER,HAS_PRODUCT_VERSION"
  "none:")
foreach(entry IN LISTS sysfacts_version_dlls)
  string(REPLACE ":" ";" parts "${entry}")
  string(REPLACE "," ";" parts "${parts}")
  list(POP_FRONT parts variant)
  set(target sysfacts_ver_${variant})
  add_library(${target} MODULE ${CMAKE_CURRENT_LIST_DIR}/sysfacts_stub.c)
  if(parts)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sysfacts_version.rc)
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  target_compile_definitions(${target} PRIVATE ${parts})
  add_dependencies(util_tests ${target})
endforeach()

# The common-controls stand-in lives in a folder of its own, beside the probe copies that load it.
add_library(sysfacts_comctl6 MODULE ${CMAKE_CURRENT_LIST_DIR}/sysfacts_comctl6.cpp)
set_target_properties(sysfacts_comctl6 PROPERTIES PREFIX "" OUTPUT_NAME comctl32
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/comctl6)
if(TS_ARCH STREQUAL "i686")
  target_link_options(sysfacts_comctl6 PRIVATE -Wl,--kill-at)   # the plain export name
endif()
add_dependencies(util_tests sysfacts_comctl6)
