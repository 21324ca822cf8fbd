# Shared by the two toolchain files, which set TS_TRIPLET and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)
# The -posix flavour: the default alternative is the win32 thread model, which has no std::mutex.
set(CMAKE_C_COMPILER   ${TS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${TS_TRIPLET}-windres)
set(CMAKE_DLLTOOL      ${TS_TRIPLET}-dlltool)
set(TS_OBJDUMP         ${TS_TRIPLET}-objdump)
set(CMAKE_FIND_ROOT_PATH /usr/${TS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
