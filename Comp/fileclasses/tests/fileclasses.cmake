# Allocation seam: the test program links its own AllocMemory/FreeMemory ahead of the library's,
# so that tests can make the n-th allocation fail and count the blocks still held.
target_sources(fileclasses_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AllocSeam.cpp)

# String resources that CPathName::SetFromModule reads from the test program itself.
target_sources(fileclasses_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PathNameResources.rc)
