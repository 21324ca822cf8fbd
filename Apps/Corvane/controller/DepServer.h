#pragma once
// Change notification: the controller is the server, and every view that shows amplifier state
// is a client that hears (hint, channel, mode) after a change.

class CDepClient
{
public:
    CDepClient() = default;
    virtual ~CDepClient() = default;
    CDepClient(const CDepClient&) = delete;
    CDepClient& operator=(const CDepClient&) = delete;

    virtual void OnUpdate(int nHint, int nChannel, int nMode);

private:
    friend class CDepServer;
    CDepClient* m_pNext = nullptr;
};

class CDepServer
{
public:
    CDepServer() = default;
    virtual ~CDepServer() = default;
    CDepServer(const CDepServer&) = delete;
    CDepServer& operator=(const CDepServer&) = delete;

    // The newest client hears first.
    void Attach(CDepClient* pClient);
    void Detach(CDepClient* pClient);
    void EnableNotify(bool bEnable) { m_bNotifyEnabled = bEnable; }
    bool IsNotifyEnabled() const { return m_bNotifyEnabled; }

    // A client's OnUpdate may detach or delete any client, itself included, and may cause
    // further notifications: a client gone from the list is never called again, and one attached
    // meanwhile hears from the next notification on.
    virtual void Notify(int nHint, int nChannel, int nMode);

private:
    // One notification in progress; nested ones form a stack.
    struct Walk
    {
        CDepClient* pNext;
        Walk* pOuter;
    };

    CDepClient* m_pHead = nullptr;
    Walk* m_pWalks = nullptr;
    bool m_bNotifyEnabled = true;
};
