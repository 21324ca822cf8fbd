#pragma once
// A Win32 file handle with the path it was opened by and the last system error, and two
// variants: one that deletes its file when it ends, one that leaves its handle to its owner.
#include <windows.h>

class CFileHandle {
public:
    CFileHandle();
    // Opens the path (when not NULL) with FILE_ATTRIBUTE_NORMAL.
    CFileHandle(const char* path, BOOL readOnly);
    // Takes the handle, without a path.
    explicit CFileHandle(HANDLE handle);
    virtual ~CFileHandle();
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    // Every operation that fails keeps the system error (GetError) and returns FALSE.

    // Read-only opens an existing file for reading; otherwise the file is created anew for
    // reading and writing. Others may read it meanwhile.
    BOOL Open(const char* path, BOOL readOnly, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
    // CreateFileA. The object keeps the file's full path, so that a later change of the current
    // folder does not change which file it names. A file held so far is let go (as the object
    // would at its end) once the new one is open; a failure keeps it.
    BOOL Create(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD flags);
    // Takes the handle; a different one held so far is let go as at the object's end.
    void Attach(HANDLE handle, const char* path = NULL);
    HANDLE Detach();   // the caller owns the handle from now on
    BOOL IsOpen() const;
    HANDLE GetHandle() const { return handle; }
    const char* GetPath() const { return path; }

    // A read that brings fewer bytes than asked fails with ERROR_HANDLE_EOF. The count is
    // stored either way.
    BOOL Read(void* buffer, DWORD bytes, DWORD* read = NULL);
    BOOL Write(const void* buffer, DWORD bytes, DWORD* written = NULL);
    BOOL Flush();
    BOOL SetEndOfFile();
    BOOL GetInformation(BY_HANDLE_FILE_INFORMATION* info);
    BOOL Seek(LONG low, LONG high, DWORD method, ULONGLONG* newPosition = NULL);
    BOOL GetPosition(ULONGLONG* position);
    ULONGLONG GetSize();   // 0 on failure
    // The system calls' results; no error is kept.
    BOOL GetFileTime(FILETIME* creation, FILETIME* access, FILETIME* write) const;
    BOOL SetFileTime(const FILETIME* creation, const FILETIME* access, const FILETIME* write);

    // TRUE when nothing is open. A handle that will not close stays.
    BOOL Close();
    // Closes the file and deletes it by its path, when it has one.
    BOOL CloseAndDelete();

    // Duplicates the handle with the same access. The target attaches the copy without a
    // path; without a target the copy replaces this object's own handle.
    BOOL Duplicate(CFileHandle* target, BOOL inherit);
    BOOL DuplicateInherit(BOOL inherit) { return Duplicate(NULL, inherit); }

    DWORD GetError() const { return lastError; }
    BOOL SetError(DWORD error);
    BOOL SetSystemError();

protected:
    // How the object lets go of its file when it takes another: closed, by default.
    virtual void Release() { Close(); }

private:
    BOOL FullPath(const char* newPath, char* full);

    char path[MAX_PATH];
    HANDLE handle;
    DWORD lastError;
};

// Deletes its file when it ends.
class CTempFile : public CFileHandle {
public:
    using CFileHandle::CFileHandle;
    ~CTempFile() override;

protected:
    void Release() override { CloseAndDelete(); }
};

// Leaves its handle open when it ends, for the owner that attached it.
class CAttachedFile : public CFileHandle {
public:
    using CFileHandle::CFileHandle;
    ~CAttachedFile() override;

protected:
    void Release() override { Detach(); }
};
