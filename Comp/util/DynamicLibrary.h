#pragma once
// A loaded DLL held for a scope, for optional system libraries that must not be linked at load
// time (the program still has to start where they are missing).
#include <windows.h>

class CDynamicLibrary {
public:
    explicit CDynamicLibrary(const char* name = NULL);
    ~CDynamicLibrary();
    CDynamicLibrary(const CDynamicLibrary&) = delete;
    CDynamicLibrary& operator=(const CDynamicLibrary&) = delete;

    // Frees any loaded library, then loads `name` without the system's "file not found" box.
    BOOL Load(const char* name);
    void Free();
    HMODULE GetHandle() const { return m_module; }
    // The export's address; NULL when nothing is loaded or the export is missing.
    FARPROC GetProcAddress(const char* name) const;

private:
    HMODULE m_module;
};

// Calls the export `name` of `library` (typed as Fn), loading the library for this call only.
// Gives a zero result when the library or the export is missing or the address is not code.
template <typename Fn, typename... Args>
auto TSU_CallLibraryFunction(const char* library, const char* name, Args... args)
    -> decltype(((Fn)0)(args...))
{
    CDynamicLibrary lib(library);
    FARPROC proc = lib.GetProcAddress(name);
    if (proc == NULL || IsBadCodePtr(proc))
        return decltype(((Fn)0)(args...))();
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(proc))(args...);
}
