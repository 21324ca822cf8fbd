/*
 * Keeps a Win32 file handle together with its full path, and stores an error code when an
 * operation such as opening, reading or closing fails. Open works through Create, which replaces
 * the held file only after the new one is open; Attach takes ownership of a handle and Detach
 * gives it up. CTempFile deletes its file on destruction, while CAttachedFile leaves its handle
 * open.
 */
#include "FileHandle.h"

#include "StrUtil.h"

CFileHandle::CFileHandle() : handle(INVALID_HANDLE_VALUE), lastError(0)
{
    path[0] = '\0';
}

// A failed Open cannot be returned from here; it leaves the object closed with lastError set.
CFileHandle::CFileHandle(const char* filePath, BOOL readOnly) : CFileHandle()
{
    if (filePath != NULL)
        Open(filePath, readOnly, FILE_ATTRIBUTE_NORMAL);
}

CFileHandle::CFileHandle(HANDLE fileHandle) : CFileHandle()
{
    Attach(fileHandle, NULL);
}

CFileHandle::~CFileHandle()
{
    Close();
}

BOOL CFileHandle::Open(const char* filePath, BOOL readOnly, DWORD attributes)
{
    if (readOnly)
        return Create(filePath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, attributes);
    // CREATE_ALWAYS empties an existing file, so opening for writing never keeps old content.
    return Create(filePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS,
                  attributes);
}

// The full path of newPath into full (MAX_PATH); FALSE when it has none that fits.
BOOL CFileHandle::FullPath(const char* newPath, char* full)
{
    if (newPath == NULL)
        return SetError(ERROR_INVALID_PARAMETER);
    // On success the length excludes the terminator; for a buffer that is too small it is the size
    // needed, so MAX_PATH or more means no usable path.
    DWORD length = GetFullPathNameA(newPath, MAX_PATH, full, NULL);
    if (length == 0)
        return SetSystemError();
    // A cut path would name another file, and CloseAndDelete deletes by it.
    if (length >= MAX_PATH)
        return SetError(ERROR_FILENAME_EXCED_RANGE);
    return TRUE;
}

BOOL CFileHandle::Create(const char* filePath, DWORD access, DWORD share, DWORD disposition,
                         DWORD flags)
{
    char full[MAX_PATH];
    // Resolving the path first means that one too long to keep fails before a file is created or
    // emptied.
    if (!FullPath(filePath, full))
        return FALSE;
    HANDLE opened = CreateFileA(filePath, access, share, NULL, disposition, flags, NULL);
    if (opened == INVALID_HANDLE_VALUE)
        return SetSystemError();
    Release();
    handle = opened;
    TSU_StrCopy(path, full, sizeof path);
    return TRUE;
}

void CFileHandle::Attach(HANDLE fileHandle, const char* filePath)
{
    // Attaching the handle already held must not close it; only the path is replaced then.
    if (fileHandle != handle)
        Release();
    handle = fileHandle;
    char full[MAX_PATH];
    if (filePath != NULL && FullPath(filePath, full))
        TSU_StrCopy(path, full, sizeof path);
    else
        path[0] = '\0';
    // Clears what FullPath may have stored: an unusable path only leaves the path empty, and the
    // attach still counts.
    lastError = 0;
}

HANDLE CFileHandle::Detach()
{
    HANDLE detached = handle;
    handle = INVALID_HANDLE_VALUE;
    path[0] = '\0';
    return detached;
}

BOOL CFileHandle::IsOpen() const
{
    // Some Win32 calls return NULL on failure instead of INVALID_HANDLE_VALUE, so both mean
    // closed.
    return handle != INVALID_HANDLE_VALUE && handle != NULL;
}

BOOL CFileHandle::Read(void* buffer, DWORD bytes, DWORD* read)
{
    DWORD got = 0;
    BOOL ok = ReadFile(handle, buffer, bytes, &got, NULL);
    if (read != NULL)
        *read = got;
    if (!ok)
        return SetSystemError();
    // ReadFile succeeds at the end of a file: asking for 100 bytes with 40 left gives FALSE here,
    // with 40 in *read.
    if (got < bytes)
        return SetError(ERROR_HANDLE_EOF);
    return TRUE;
}

BOOL CFileHandle::Write(const void* buffer, DWORD bytes, DWORD* written)
{
    DWORD put = 0;
    BOOL ok = WriteFile(handle, buffer, bytes, &put, NULL);
    if (written != NULL)
        *written = put;
    return ok ? TRUE : SetSystemError();
}

BOOL CFileHandle::Flush()
{
    return FlushFileBuffers(handle) ? TRUE : SetSystemError();
}

BOOL CFileHandle::SetEndOfFile()
{
    return ::SetEndOfFile(handle) ? TRUE : SetSystemError();
}

BOOL CFileHandle::GetInformation(BY_HANDLE_FILE_INFORMATION* info)
{
    return GetFileInformationByHandle(handle, info) ? TRUE : SetSystemError();
}

BOOL CFileHandle::Seek(LONG low, LONG high, DWORD method, ULONGLONG* newPosition)
{
    // With a high part supplied, low is the lower half of a 64-bit distance, so moving back by 10
    // takes low -10 and high -1.
    LONG newHigh = high;
    // INVALID_SET_FILE_POINTER is also a valid low part; only the error tells them apart.
    SetLastError(NO_ERROR);
    DWORD newLow = SetFilePointer(handle, low, &newHigh, method);
    if (newLow == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return SetSystemError();
    if (newPosition != NULL)
        *newPosition = ((ULONGLONG)(DWORD)newHigh << 32) | newLow;
    return TRUE;
}

BOOL CFileHandle::GetPosition(ULONGLONG* position)
{
    return Seek(0, 0, FILE_CURRENT, position);
}

ULONGLONG CFileHandle::GetSize()
{
    DWORD high = 0;
    SetLastError(NO_ERROR);
    DWORD low = GetFileSize(handle, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        SetSystemError();
        // An empty file gives 0 as well.
        return 0;
    }
    return ((ULONGLONG)high << 32) | low;
}

BOOL CFileHandle::GetFileTime(FILETIME* creation, FILETIME* access, FILETIME* write) const
{
    return ::GetFileTime(handle, creation, access, write);
}

BOOL CFileHandle::SetFileTime(const FILETIME* creation, const FILETIME* access,
                              const FILETIME* write)
{
    return ::SetFileTime(handle, creation, access, write);
}

BOOL CFileHandle::Close()
{
    if (IsOpen()) {
        if (!CloseHandle(handle))
            return SetSystemError();
        handle = INVALID_HANDLE_VALUE;
    }
    path[0] = '\0';
    return TRUE;
}

BOOL CFileHandle::CloseAndDelete()
{
    // Close forgets the path.
    char doomed[MAX_PATH];
    TSU_StrCopy(doomed, path, sizeof doomed);
    // The file must be closed first, because Create does not share delete access. Without a path,
    // nothing is deleted.
    BOOL ok = Close();
    if (doomed[0] != '\0' && !DeleteFileA(doomed))
        ok = SetSystemError();
    return ok;
}

BOOL CFileHandle::Duplicate(CFileHandle* target, BOOL inherit)
{
    HANDLE process = GetCurrentProcess();
    HANDLE copy;
    if (!DuplicateHandle(process, handle, process, &copy, 0, inherit, DUPLICATE_SAME_ACCESS))
        return SetSystemError();
    if (target != NULL) {
        // The target gets no path, so its CloseAndDelete would only close the copy.
        target->Attach(copy, NULL);
        return TRUE;
    }
    // Kept nowhere else, the copy takes the place of the original.
    HANDLE original = handle;
    // Stored before the original is closed, so the object holds a valid handle even if that fails.
    handle = copy;
    return CloseHandle(original) ? TRUE : SetSystemError();
}

BOOL CFileHandle::SetError(DWORD error)
{
    lastError = error;
    return FALSE;
}

BOOL CFileHandle::SetSystemError()
{
    // Must directly follow the failed call, before another one changes the thread's error.
    return SetError(GetLastError());
}

CTempFile::~CTempFile()
{
    // Runs before the base destructor, whose Close would forget the path.
    CloseAndDelete();
}

CAttachedFile::~CAttachedFile()
{
    // Leaves the base destructor no handle to close.
    Detach();
}
