/*
 * Keeps the clients in a singly linked list threaded through the clients themselves, and lets that
 * list change while it is being walked. Each running Notify puts its position on a stack headed by
 * m_pWalks, and Detach moves these positions past the client it removes.
 */
#include "controller/DepServer.h"

void CDepClient::OnUpdate(int, int, int) {}

void CDepServer::Attach(CDepClient* pClient)
{
    pClient->m_pNext = m_pHead;
    m_pHead = pClient;
}

void CDepServer::Detach(CDepClient* pClient)
{
    // A walk about to call this client skips to the one after it, read now while it still exists.
    for (Walk* walk = m_pWalks; walk != nullptr; walk = walk->pOuter) {
        if (walk->pNext == pClient)
            walk->pNext = pClient->m_pNext;
    }
    if (m_pHead == pClient) {
        m_pHead = pClient->m_pNext;
        return;
    }
    for (CDepClient* node = m_pHead; node != nullptr; node = node->m_pNext) {
        if (node->m_pNext == pClient) {
            node->m_pNext = pClient->m_pNext;
            return;
        }
    }
}

void CDepServer::Notify(int nHint, int nChannel, int nMode)
{
    if (!m_bNotifyEnabled)
        return;
    Walk walk = {m_pHead, m_pWalks};
    m_pWalks = &walk;
    // Takes this walk off the stack on every way out, an exception from OnUpdate included, since
    // m_pWalks must not point at a frame that is gone.
    struct Pop
    {
        CDepServer* server;
        Walk* walk;
        ~Pop() { server->m_pWalks = walk->pOuter; }
    } pop = {this, &walk};
    while (walk.pNext != nullptr) {
        CDepClient* client = walk.pNext;
        walk.pNext = client->m_pNext;
        client->OnUpdate(nHint, nChannel, nMode);
    }
}
