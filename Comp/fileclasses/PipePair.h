#pragma once
// An anonymous pipe as two file objects.
#include <windows.h>

#include "FileHandle.h"

class CPipePair {
public:
    CPipePair() = default;
    ~CPipePair();   // the write end first, so a reader sees the end of the data
    CPipePair(const CPipePair&) = delete;
    CPipePair& operator=(const CPipePair&) = delete;

    // A pipe of the default buffer size whose handles children inherit when asked. FALSE,
    // with no error kept, when the pipe cannot be made. A pipe made before is closed.
    BOOL Create(BOOL inherit);

    CFileHandle& ReadEnd() { return ends[0]; }
    CFileHandle& WriteEnd() { return ends[1]; }

private:
    CFileHandle ends[2];
};
