/*
 * Plays a HID device as the server end of a named pipe. The constructor sets pairs of pipe
 * instances listening and starts the Serve thread, which notes clients as they connect and adds
 * new pairs. Reports move on the caller's thread, through the pair that connected last, once
 * TakeConnections has brought the client pointers up to date. m_lock guards the instance lists and
 * those pointers. The destructor signals m_stop and joins the thread, which closes the pipes on
 * its way out.
 */
#include "SimHidDevice.h"

namespace {

// Pairs kept listening, so that a client opening the device again and again never finds it busy.
const size_t kListeningPairs = 3;
// Also the longest output report that can be received; the read of a longer message fails.
const DWORD kPipeBufferSize = 4096;

// Runs one overlapped transfer to its end.
bool Transfer(HANDLE pipe, bool write, void* data, DWORD size, DWORD* done)
{
    OVERLAPPED overlapped = {};
    overlapped.hEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
    BOOL ok = write ? WriteFile(pipe, data, size, NULL, &overlapped) : ReadFile(pipe, data, size, NULL, &overlapped);
    // Success at once and a pending transfer both end in GetOverlappedResult, which waits and
    // gives the byte count. The OVERLAPPED is on the stack, so the function must not return while
    // the transfer runs.
    if (ok || GetLastError() == ERROR_IO_PENDING)
        ok = GetOverlappedResult(pipe, &overlapped, done, TRUE);
    CloseHandle(overlapped.hEvent);
    return ok != FALSE;
}

} // namespace

CSimHidDevice::CSimHidDevice(const SimHidDeviceInfo& info) : m_info(info)
{
    m_stop = CreateEventA(NULL, TRUE, FALSE, NULL);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (size_t i = 0; i < kListeningPairs; ++i)
            ListenPair();
    }
    // Started last, when the stop event and the first instances are ready for it.
    m_thread = std::thread(&CSimHidDevice::Serve, this);
}

CSimHidDevice::~CSimHidDevice()
{
    SetEvent(m_stop);
    // The thread waits on m_stop, so the event can be closed only after the join.
    m_thread.join();
    CloseHandle(m_stop);
}

void CSimHidDevice::ListenPair()
{
    const std::string path = SimHid_DevicePath(m_info.name);
    // A device that takes one handle listens on one instance, once: a second open finds it busy.
    if (m_info.singleHandle && !m_instances.empty())
        return;
    for (bool forWrites : {true, false}) {
        if (!forWrites && m_info.singleHandle)
            break;
        std::unique_ptr<Instance> instance(new Instance);
        instance->forWrites = forWrites;
        instance->pipe = CreateNamedPipeA(path.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                          PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                          PIPE_UNLIMITED_INSTANCES, kPipeBufferSize, kPipeBufferSize, 0, NULL);
        instance->connect.hEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
        // A client may connect between the creation of the pipe and this call. ConnectNamedPipe
        // then fails and leaves the event unset, so it is set here, or Serve would never wake for
        // it.
        if (!ConnectNamedPipe(instance->pipe, &instance->connect) && GetLastError() == ERROR_PIPE_CONNECTED)
            SetEvent(instance->connect.hEvent);
        // The raw pointer stays good while m_instances grows, because only the owning pointers
        // move. The OVERLAPPED inside must also keep its address while the wait for a client is
        // pending.
        m_listening.push_back(instance.get());
        m_instances.push_back(std::move(instance));
    }
}

bool CSimHidDevice::HasClient(const Instance& instance)
{
    if (WaitForSingleObject(instance.connect.hEvent, 0) == WAIT_OBJECT_0)
        return true;
    // A peek fails on an instance that is still listening, so success shows a client even if the
    // event is not yet signalled.
    DWORD available = 0;
    return PeekNamedPipe(instance.pipe, NULL, 0, NULL, &available, NULL) != FALSE;
}

void CSimHidDevice::TakeConnections()
{
    while (!m_listening.empty() && HasClient(*m_listening.front())) {
        Instance* instance = m_listening.front();
        m_listening.pop_front();
        if (instance->forWrites) {
            // Held apart until the read end connects too, so a half-finished open does not replace
            // the present client.
            m_connectingWrite = instance;
        } else {
            m_clientWrite = m_connectingWrite;
            m_clientRead = instance;
            m_connectingWrite = nullptr;
        }
    }
}

void CSimHidDevice::Serve()
{
    for (;;) {
        HANDLE events[2] = {m_stop, NULL};
        {
            std::lock_guard<std::mutex> hold(m_lock);
            TakeConnections();
            if (!m_info.singleHandle) {
                // Keeps six instances listening: when a client has taken two, four are left and
                // one more pair is added.
                while (m_listening.size() < 2 * kListeningPairs)
                    ListenPair();
            }
            // Clients connect in listening order, so watching the front is enough. With nothing
            // listening, as when a single-handle device is taken, the thread waits for the stop
            // alone.
            if (!m_listening.empty())
                events[1] = m_listening.front()->connect.hEvent;
        }
        // Index 1 is a connection and goes round again. If both events are set, the lower index
        // wins, so the stop comes first.
        if (WaitForMultipleObjects(events[1] != NULL ? 2 : 1, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            break;
    }
    CloseAll();
}

void CSimHidDevice::CloseAll()
{
    // On the serving thread, which began every wait for a client: ended here, on it.
    std::lock_guard<std::mutex> hold(m_lock);
    for (const std::unique_ptr<Instance>& instance : m_instances) {
        DWORD ignored = 0;
        // Cancelling only asks for the end. The wait that follows makes sure the system has
        // finished with the OVERLAPPED before clear() frees it.
        CancelIoEx(instance->pipe, &instance->connect);
        GetOverlappedResult(instance->pipe, &instance->connect, &ignored, TRUE);
        CloseHandle(instance->pipe);
        CloseHandle(instance->connect.hEvent);
    }
    m_instances.clear();
    m_listening.clear();
    m_connectingWrite = m_clientWrite = m_clientRead = nullptr;
}

bool CSimHidDevice::SendInputReport(std::vector<BYTE> report)
{
    std::lock_guard<std::mutex> hold(m_lock);
    TakeConnections();
    if (m_clientRead == nullptr)
        return false;
    // A report is exactly the input report length: a longer message would fail the client's read.
    report.resize(m_info.inputReportLength, 0);
    DWORD written = 0;
    return Transfer(m_clientRead->pipe, true, report.data(), static_cast<DWORD>(report.size()), &written) &&
           written == report.size();
}

bool CSimHidDevice::ReceiveOutputReport(std::vector<BYTE>& report)
{
    std::lock_guard<std::mutex> hold(m_lock);
    TakeConnections();
    // Peeking first keeps the call from blocking when the client has written nothing.
    DWORD available = 0;
    if (m_clientWrite == nullptr ||
        !PeekNamedPipe(m_clientWrite->pipe, NULL, 0, NULL, &available, NULL) || available == 0)
        return false;
    report.resize(kPipeBufferSize);
    DWORD read = 0;
    if (!Transfer(m_clientWrite->pipe, false, report.data(), kPipeBufferSize, &read))
        return false;
    // In message mode one read takes one message, so this is the length of a single report even
    // when more are waiting.
    report.resize(read);
    return true;
}

bool CSimHidDevice::DisconnectClient()
{
    std::lock_guard<std::mutex> hold(m_lock);
    TakeConnections();
    if (m_clientRead == nullptr)
        return false;
    DisconnectNamedPipe(m_clientRead->pipe);
    if (m_clientWrite != nullptr)
        DisconnectNamedPipe(m_clientWrite->pipe);
    // The instances stay in m_instances until CloseAll; without these pointers, sends and receives
    // return false until another pair connects.
    m_clientWrite = m_clientRead = nullptr;
    return true;
}
