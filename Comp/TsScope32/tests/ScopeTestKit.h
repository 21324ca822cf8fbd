#pragma once
// The scope display test kit: a host popup at (0, 0) that owns one display, made by
// SCOPE_CreateScope or as a dialog-template control. The host records each notification with a
// copy of its payload, answers each code from a script, and serves the application commands
// "status text" (2), "show help" (5) and "is help available" (6), keeping their texts. The
// display's pixels come from GrabClient (DialogTestKit.h).
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DialogTestKit.h"
#include "TsScope32.h"

// The dialog template (in ScopeTestKit.rc) with one display control.
enum { IDD_SCOPE_HOST = 200, IDC_SCOPE = 201 };

struct ScopeHelpRequest {
    std::string file;
    int topic;
};

struct ScopeNotification {
    int code;
    LPARAM value;
    float floatValue;          // 103: the proposed threshold
    bool hasTrace;             // 107, 110, 111 with a record
    SCOPE_Trace trace;
};

class CScopeHost {
public:
    enum class Made { CreateScope, DialogTemplate };
    // The host's client area is width x height; the display fills it (CreateScope with a NULL
    // rectangle) or takes the template's rectangle. `createParameter` non-NULL: sweep mode.
    explicit CScopeHost(Made made = Made::CreateScope, void* createParameter = NULL, int width = 600,
                        int height = 400);
    ~CScopeHost();
    CScopeHost(const CScopeHost&) = delete;
    CScopeHost& operator=(const CScopeHost&) = delete;

    HWND Window() const { return m_host; }
    HWND Scope() const { return m_scope; }
    // The display is gone (destroyed by the test); Scope() keeps the dead handle.
    void ForgetScope() { m_scope = NULL; }

    // Script: the answer to a code, or a handler that runs for it (and answers).
    void Answer(int code, LRESULT result) { m_answers[code] = result; }
    using Handler = std::function<LRESULT(HWND scope, int code, LPARAM value)>;
    void OnNotification(int code, Handler handler) { m_handlers[code] = std::move(handler); }

    const std::vector<ScopeNotification>& Notifications() const { return m_notifications; }
    int Count(int code) const;
    void ClearNotifications() { m_notifications.clear(); }

    // Application commands.
    void SetHelpAvailable(bool available) { m_helpAvailable = available; }
    const std::vector<std::string>& StatusTexts() const { return m_statusTexts; }
    const std::vector<ScopeHelpRequest>& HelpRequests() const { return m_helpRequests; }

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    HWND m_host = NULL;
    HWND m_scope = NULL;
    std::map<int, LRESULT> m_answers;
    std::map<int, Handler> m_handlers;
    std::vector<ScopeNotification> m_notifications;
    bool m_helpAvailable = false;
    std::vector<std::string> m_statusTexts;
    std::vector<ScopeHelpRequest> m_helpRequests;
};
