// The error report's export. The server is fixed when the library is built (TCD_REPORT_HOST):
// a caller cannot send the user's details anywhere else.
#include "ErrorReport.h"
#include "TsCommonDlg.h"

#ifndef TCD_REPORT_HOST
#error "TCD_REPORT_HOST names the server that receives error reports"
#endif

extern "C" BOOL WINAPI TEQ_ShowDlgAndPostError(HWND parent, const char* program, const char* name,
                                               const char* institute, const char* email, const char* phone,
                                               const char* version, const char* systemInfo,
                                               const char* errorReport, const char* comments,
                                               const char* firstLine, char* resultText, int resultSize)
{
    const char* const args[TCD_REPORT_ARG_COUNT] = {program, name,       institute,   email,    phone,
                                                    version, systemInfo, errorReport, comments, firstLine};
    return TCD_ShowErrorReport(TCD_REPORT_HOST, parent, args, resultText, resultSize);
}
