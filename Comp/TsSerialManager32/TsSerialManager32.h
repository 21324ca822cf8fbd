#pragma once
// Shared access to the COM ports COM1 to COM16 through small integer port references.
// Every function but TSSER_GetErrorText writes its error code through its last argument when that
// pointer is not NULL: 0, a Windows error code (positive), or one of the codes below.
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    TSSER_NOERROR = 0,
    TSSER_SLOTERROR = -2001,
    TSSER_INVALIDREF = -2002,
    TSSER_INACTIVE = -2003,
    TSSER_INVALIDPORT = -2004,
    TSSER_PORTNOTOPEN = -2005,
    TSSER_ISLOCKED = -2006,
    TSSER_COULDNOTPURGE = -2007,
    // How a terminated read ended; these are not failures.
    TSSER_RU_FOUNDTERMINATOR = -1000,
    TSSER_RU_TIMEDOUT = -1001,
    TSSER_RU_REACHEDMAXBYTES = -1002,
};

BOOL WINAPI TSSER_Activate(int* error);
BOOL WINAPI TSSER_Deactivate(int* error);
BOOL WINAPI TSSER_OpenComm(int port, int* reference, int* error);
BOOL WINAPI TSSER_CloseComm(int reference, int* error);
BOOL WINAPI TSSER_PortAvaliable(int port, BOOL* available, int* error);
BOOL WINAPI TSSER_Write(int reference, const void* data, int length, int* error);
BOOL WINAPI TSSER_Read(int reference, void* buffer, int length, int* bytesRead, int* error);
BOOL WINAPI TSSER_LockComm(int reference, int* error);
BOOL WINAPI TSSER_UnlockComm(int reference, int* error);
BOOL WINAPI TSSER_IsPortLocked(int reference, BOOL* locked, int* error);
BOOL WINAPI TSSER_ConfigurePort(int reference, const DCB* settings, int* error);
BOOL WINAPI TSSER_GetConfiguration(int reference, DCB* settings, int* error);
BOOL WINAPI TSSER_BytesAvaliable(int reference, int* count, int* error);
BOOL WINAPI TSSER_ReadUntil(int reference, char* buffer, char terminator, int timeoutMs,
                            int bufferSize, int* error);
BOOL WINAPI TSSER_FlushQueues(int reference, int* error);
BOOL WINAPI TSSER_ReadUntilEx(int reference, char* buffer, const char* terminators, BOOL anyCharacter,
                              int timeoutMs, int bufferSize, int* error);
BOOL WINAPI TSSER_GetErrorText(int code, char* buffer, int size);
BOOL WINAPI TSSER_ReadBytes(int reference, char* buffer, int count, int* bytesRead, int timeoutMs,
                            int* error);

#ifdef __cplusplus
}
#endif
