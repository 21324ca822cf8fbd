# Fixtures of the text tests: a module with a string table and a version resource, and one
# without any resources. Both land beside util_tests.exe, which loads them by name.
set(TEXTRES_DIR ${CMAKE_CURRENT_LIST_DIR}/textres)
string(REPEAT "0123456789" 60 textres_digits)
foreach(length 254 255 300 600)
  string(SUBSTRING "${textres_digits}" 0 ${length} DIGITS_${length})
endforeach()
configure_file(${TEXTRES_DIR}/textres.rc.in ${CMAKE_CURRENT_BINARY_DIR}/textres.rc @ONLY)

add_library(util_textres SHARED ${TEXTRES_DIR}/module.cpp ${CMAKE_CURRENT_BINARY_DIR}/textres.rc)
add_library(util_nores SHARED ${TEXTRES_DIR}/module.cpp)
set_target_properties(util_textres util_nores PROPERTIES PREFIX "")
add_dependencies(util_tests util_textres util_nores)
target_include_directories(util_tests PRIVATE ${TEXTRES_DIR})
