// The progress dialog's exports. Every function but the two opens finds the dialog object
// through its window and does nothing (0) for a window without one.
#include "CommonDlgLibrary.h"
#include "MessageFormat.h"
#include "ProgressDialog.h"
#include "TsCommonDlg.h"

#include <stdarg.h>
#include <string.h>

#include <new>

namespace {

// NULL means either that the object could not be allocated or that its window could not be
// created. Once the window exists the open succeeds, whatever becomes of the title and the text.
CProgressDialog* OpenDialog(HWND parent, HINSTANCE resources, UINT templateId, LPCSTR title,
                            LPCSTR text, UINT flags)
{
    auto* progress = new (std::nothrow) CProgressDialog(resources);
    if (progress == NULL)
        return NULL;
    // Without a window no later TPD_Close could find the object, so it is deleted here.
    if (!progress->CreateDialogWindow(parent, flags, templateId)) {
        delete progress;
        return NULL;
    }
    // A title that cannot be set leaves the text unset as well.
    if (progress->SetTitle(title))
        progress->SetStaticText(text);
    return progress;
}

}  // namespace

extern "C" HWND WINAPI TPD_OpenEx(HWND parent, HINSTANCE resources, UINT templateId, LPCSTR title,
                                  LPCSTR text, UINT flags)
{
    CProgressDialog* progress = OpenDialog(parent, resources, templateId, title, text, flags);
    return progress ? progress->GetWindow() : NULL;
}

// The format first becomes the dialog's text template through OpenDialog, with template id 0 for
// the library's own dialog. If it holds a '%', the filled-in text then covers it while the
// template stays.
extern "C" HWND __cdecl TPD_Open(HWND parent, HINSTANCE resources, LPCSTR title, LPCSTR format,
                                 UINT flags, ...)
{
    CProgressDialog* progress = OpenDialog(parent, resources, 0, title, format, flags);
    if (progress == NULL)
        return NULL;
    // IS_INTRESOURCE comes first because strchr would read through a resource id as if it were an
    // address. A NULL format stops here too, and in both cases the variable arguments stay unread.
    if (!IS_INTRESOURCE(format) && strchr(format, '%') != NULL) {
        char text[TCD_TEXT_SIZE];
        va_list args;
        va_start(args, flags);
        TSU_FormatArgsV(text, sizeof text, (UINT_PTR)format, args);
        va_end(args);
        progress->ShowExpandedText(text);
    }
    return progress->GetWindow();
}

extern "C" BOOL WINAPI TPD_Close(HWND dialog)
{
    CProgressDialog* progress = CProgressDialog::FromWindow(dialog);
    if (progress == NULL)
        return FALSE;
    // The object may be gone after this call, so nothing here touches it again.
    progress->Close();
    return TRUE;
}

// TRUE tells the caller to go on with its task, FALSE that the user has cancelled. A window
// without an object gives TRUE, so a task goes on without its dialog.
extern "C" BOOL WINAPI TPD_Update(HWND dialog, int percent)
{
    CProgressDialog* progress = CProgressDialog::FromWindow(dialog);
    if (progress == NULL)
        return TRUE;
    progress->Update(percent);
    progress->PumpMessages();
    // A handler that ran inside the pump may have closed the dialog.
    progress = CProgressDialog::FromWindow(dialog);
    // A dialog closed in the meantime counts as not cancelled.
    return progress == NULL || !progress->HasCancelled();
}

extern "C" BOOL WINAPI TPD_SetStaticText(HWND dialog, LPCSTR text)
{
    CProgressDialog* progress = CProgressDialog::FromWindow(dialog);
    return progress != NULL && progress->SetStaticText(text);
}

extern "C" BOOL WINAPI TPD_SetStaticTextItem(HWND dialog, int index, LPCSTR text)
{
    CProgressDialog* progress = CProgressDialog::FromWindow(dialog);
    return progress != NULL && progress->SetStaticTextItem(index, text);
}

extern "C" BOOL WINAPI TPD_SetTitle(HWND dialog, LPCSTR title)
{
    CProgressDialog* progress = CProgressDialog::FromWindow(dialog);
    return progress != NULL && progress->SetTitle(title);
}

// Only reads the flag and handles no messages. A polling caller needs TPD_Update, TPD_PumpMessage
// or a message loop of its own, or the click on Cancel never arrives.
extern "C" BOOL WINAPI TPD_HasCancelled(HWND dialog)
{
    CProgressDialog* progress = CProgressDialog::FromWindow(dialog);
    return progress != NULL && progress->HasCancelled();
}

// TRUE says that a dialog was found, even if the user cancelled during the pump.
extern "C" BOOL WINAPI TPD_PumpMessage(HWND dialog)
{
    CProgressDialog* progress = CProgressDialog::FromWindow(dialog);
    if (progress == NULL)
        return FALSE;
    progress->PumpMessages();
    return TRUE;
}

extern "C" BOOL WINAPI TPD_ShowCancelButton(HWND dialog, BOOL show)
{
    CProgressDialog* progress = CProgressDialog::FromWindow(dialog);
    if (progress == NULL)
        return FALSE;
    progress->ShowCancelButton(show);
    return TRUE;
}

extern "C" BOOL WINAPI TPD_SetNotifyWnd(HWND dialog, HWND notify)
{
    CProgressDialog* progress = CProgressDialog::FromWindow(dialog);
    if (progress == NULL)
        return FALSE;
    progress->SetNotifyWindow(notify);
    return TRUE;
}

extern "C" BOOL WINAPI TPD_Show(HWND dialog)
{
    CProgressDialog* progress = CProgressDialog::FromWindow(dialog);
    if (progress == NULL)
        return FALSE;
    progress->Show();
    return TRUE;
}
