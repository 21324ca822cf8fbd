// Library start of TsQM417Scope.dll.
#include <windows.h>

#include "Trace.h"
#include "TsQM417Scope.h"

namespace {

// The records' sizes, for whoever reads the trace against a caller's idea of them.
struct RecordSizeTrace {
    RecordSizeTrace()
    {
        TSU_Trace("sizeof(%s) = %d\n", "QM417S_Info", (int)sizeof(QM417S_Info));
        TSU_Trace("sizeof(%s) = %d\n", "QM417S_Protocol", (int)sizeof(QM417S_Protocol));
    }
} g_recordSizeTrace;

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // The RAMware image finds the library's folder from its own code address.
        DisableThreadLibraryCalls(instance);
        TSU_TraceLevel(1);
    }
    return TRUE;
}
