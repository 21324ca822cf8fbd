// References: opening and closing ports, the checks every call makes, the logical lock, and
// the process-wide lock between threads.
#include "SerialTestPorts.h"

#include <atomic>
#include <string>
#include <thread>
#include "RunUnique.h"

namespace {

using References = SerialTest;

// Two references share one opened port. Closing the first must leave the port held and the second
// usable; only closing the second may let it go. PortHolding looks from outside the library, so
// the answer does not rest on the library's own bookkeeping.
TEST_F(References, PortIsHeldFromFirstOpenToLastClose)
{
    EXPECT_EQ("free", PortHolding(kAnsweringPort));
    int first = Open(kAnsweringPort);
    EXPECT_EQ("held", PortHolding(kAnsweringPort));
    int second = Open(kAnsweringPort);
    // Each open gives a reference of its own, even on the same port.
    EXPECT_NE(first, second);
    EXPECT_TRUE(TSSER_CloseComm(first, NULL));
    EXPECT_EQ("held", PortHolding(kAnsweringPort));
    int error = 12345;
    EXPECT_TRUE(TSSER_Write(second, "\r", 1, &error));
    EXPECT_EQ(0, error);
    EXPECT_TRUE(TSSER_CloseComm(second, &error));
    EXPECT_EQ(0, error);
    EXPECT_EQ("free", PortHolding(kAnsweringPort));
    ExpectClosed(second);
}

// References run from 0 to 99 and are shared by all ports, so 100 of them on one port leave none
// for another port either.
TEST_F(References, HundredReferencesThenNoMore)
{
    for (int expected = 0; expected < 100; ++expected)
        ASSERT_EQ(expected, Open(kAnsweringPort)) << "references are taken lowest first";
    // The odd start value shows whether a failing open writes to the caller's variable; it must
    // not.
    int reference = -7;
    int error = 12345;
    EXPECT_FALSE(TSSER_OpenComm(kSecondAnsweringPort, &reference, &error));
    EXPECT_EQ(TSSER_SLOTERROR, error);
    EXPECT_EQ(-7, reference);
    // This port had no reference before the call, so nothing would ever close it if the failed
    // open kept it.
    EXPECT_EQ("free", PortHolding(kSecondAnsweringPort)) << "the failed open leaves its port closed";
    EXPECT_EQ("held", PortHolding(kAnsweringPort));

    // A full table on a port already open keeps that port open for its references.
    EXPECT_FALSE(TSSER_OpenComm(kAnsweringPort, &reference, &error));
    EXPECT_EQ(TSSER_SLOTERROR, error);
    // Reference 99 was the last one handed out; a successful write shows that the failed open did
    // not close the shared port beneath it.
    EXPECT_TRUE(TSSER_Write(99, "\r", 1, &error));

    // A freed reference is the next one handed out.
    EXPECT_TRUE(TSSER_CloseComm(42, NULL));
    // The freed number goes to a different port this time: a reference is not tied to the port it
    // first served.
    EXPECT_EQ(42, Open(kSecondAnsweringPort));
}

TEST_F(References, PortNumbersOutsideOneToSixteen)
{
    // 0 and 17 lie just outside the two ends of the range, and -1 covers negative numbers.
    for (int port : {0, 17, -1}) {
        int reference = -7;
        BOOL available = 7;
        int error = 12345;
        EXPECT_FALSE(TSSER_OpenComm(port, &reference, &error)) << port;
        EXPECT_EQ(TSSER_INVALIDPORT, error) << port;
        EXPECT_EQ(-7, reference);
        EXPECT_FALSE(TSSER_PortAvaliable(port, &available, &error)) << port;
        EXPECT_EQ(TSSER_INVALIDPORT, error) << port;
    }
}

// The probe must tell an existing port from a missing one without disturbing a port that is
// already open.
TEST_F(References, Availability)
{
    struct Case {
        int port;
        bool open;
        BOOL available;
    } const cases[] = {
        {kAnsweringPort, false, TRUE},
        {kMissingPort, false, FALSE},
        {kAnsweringPort, true, TRUE},   // an open port counts as available
        {kMissingPort, false, FALSE},
        {kSecondAnsweringPort, false, TRUE},
    };
    // The rows run in order against one library, so the missing port is asked about both before
    // and after another port has been open.
    for (const Case& c : cases) {
        int reference = c.open ? Open(c.port) : -1;
        // 7 is neither TRUE nor FALSE, so a call that leaves the variable alone fails the
        // comparison below.
        BOOL available = 7;
        int error = 12345;
        EXPECT_TRUE(TSSER_PortAvaliable(c.port, &available, &error));
        EXPECT_EQ(0, error);
        EXPECT_EQ(c.available, available) << "COM" << c.port << (c.open ? " open" : " closed");
        if (c.open) {
            EXPECT_TRUE(TSSER_Write(reference, "\r", 1, NULL)) << "the probe leaves an open port usable";
            // Closed here so that the next row starts with no port open.
            TSSER_CloseComm(reference, NULL);
        }
    }
}

TEST_F(References, MissingPortGivesTheSystemError)
{
    int reference = -7;
    int error = 12345;
    EXPECT_FALSE(TSSER_OpenComm(kMissingPort, &reference, &error));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, error);
    EXPECT_EQ(-7, reference);
    // References are taken lowest first, so getting 0 proves that the failed open gave its place
    // back.
    EXPECT_EQ(0, Open(kAnsweringPort)) << "the failed open left no reference";
}

TEST_F(References, InvalidReferences)
{
    // The first open takes reference 0, so after the close this is a number inside the range that
    // is not in use. The others lie below the range, just past its end at 100, and far beyond it.
    int freed = Open(kAnsweringPort);
    TSSER_CloseComm(freed, NULL);
    for (int reference : {-1, 100, freed, 1000}) {
        for (const NamedCall& c : ReferenceCalls())
            EXPECT_EQ((Outcome{FALSE, TSSER_INVALIDREF}), RunCall(c.call, reference))
                << c.name << " on reference " << reference;
        ExpectClosed(reference);
    }
}

// Deactivation refuses calls but keeps the references: the one opened here works again after
// activation without a new open.
TEST_F(References, DeactivatedLibraryRefusesCalls)
{
    int reference = Open(kAnsweringPort);
    ASSERT_TRUE(TSSER_Deactivate(NULL));
    for (const NamedCall& c : ReferenceCalls()) {
        // Asking whether the port is locked needs no open port.
        const Outcome expected = c.needsActiveUnlocked ? Outcome{FALSE, TSSER_INACTIVE} : Outcome{TRUE, 0};
        EXPECT_EQ(expected, RunCall(c.call, reference)) << c.name;
    }
    int other = -7;
    BOOL available = 7;
    int error = 12345;
    EXPECT_FALSE(TSSER_OpenComm(kAnsweringPort, &other, &error));
    EXPECT_EQ(TSSER_INACTIVE, error);
    EXPECT_FALSE(TSSER_PortAvaliable(kAnsweringPort, &available, &error));
    EXPECT_EQ(TSSER_INACTIVE, error);
    // Even closing is refused while inactive, so the reference stays in use and the write at the
    // end can still go through it.
    EXPECT_FALSE(TSSER_CloseComm(reference, &error));
    EXPECT_EQ(TSSER_INACTIVE, error);

    // Activating twice, or deactivating twice, changes nothing.
    EXPECT_TRUE(TSSER_Deactivate(&error));
    EXPECT_EQ(0, error);
    EXPECT_TRUE(TSSER_Activate(&error));
    EXPECT_EQ(0, error);
    EXPECT_TRUE(TSSER_Activate(&error));
    EXPECT_EQ(0, error);
    EXPECT_TRUE(TSSER_Write(reference, "\r", 1, &error));
    EXPECT_EQ(0, error);
}

// Uses two ports, so that releasing or reopening just one of them would be noticed.
TEST_F(References, WhileDeactivatedNoPortIsHeld)
{
    int first = Open(kAnsweringPort);
    int second = Open(kSecondAnsweringPort);
    ASSERT_TRUE(TSSER_Deactivate(NULL));
    EXPECT_EQ("free", PortHolding(kAnsweringPort));
    EXPECT_EQ("free", PortHolding(kSecondAnsweringPort));
    ASSERT_TRUE(TSSER_Activate(NULL));
    EXPECT_EQ("held", PortHolding(kAnsweringPort));
    EXPECT_EQ("held", PortHolding(kSecondAnsweringPort));
    EXPECT_TRUE(TSSER_Write(first, "\r", 1, NULL));
    EXPECT_TRUE(TSSER_Write(second, "\r", 1, NULL));
}

// A lock belongs to one reference and blocks the other references of the same port, while other
// ports stay usable. The three references cover these roles: the holder, a rival on its port, and
// one on another port.
TEST_F(References, LogicalLock)
{
    const int holder = Open(kAnsweringPort);
    const int other = Open(kAnsweringPort);
    const int elsewhere = Open(kSecondAnsweringPort);
    int error = 12345;
    ASSERT_TRUE(TSSER_LockComm(holder, &error));
    EXPECT_EQ(0, error);

    // The holder makes each call first and the rival second, so both see the same state of the
    // lock.
    for (const NamedCall& c : ReferenceCalls()) {
        EXPECT_EQ((Outcome{TRUE, c.idleCode}), RunCall(c.call, holder)) << c.name << " by the holder";
        // For calls that did not unlock, this locks a port the holder has already locked, which
        // must succeed as well.
        ASSERT_TRUE(TSSER_LockComm(holder, NULL));   // again, after UnlockComm
        const Outcome blocked = c.needsActiveUnlocked ? Outcome{FALSE, TSSER_ISLOCKED} : Outcome{TRUE, 0};
        EXPECT_EQ(blocked, RunCall(c.call, other)) << c.name << " by another reference of the port";
    }
    BOOL locked = 7;
    EXPECT_TRUE(TSSER_IsPortLocked(other, &locked, &error));
    EXPECT_TRUE(locked);
    EXPECT_TRUE(TSSER_IsPortLocked(holder, &locked, &error));
    EXPECT_FALSE(locked) << "the holder's own lock does not block it";
    EXPECT_TRUE(TSSER_IsPortLocked(elsewhere, &locked, &error));
    EXPECT_FALSE(locked) << "the lock is per port";
    EXPECT_TRUE(TSSER_Write(elsewhere, "\r", 1, NULL));

    // Closing is never blocked by another reference's lock.
    int third = -1;
    // Opening succeeds too while the holder has the port locked.
    ASSERT_TRUE(TSSER_OpenComm(kAnsweringPort, &third, NULL));
    EXPECT_TRUE(TSSER_CloseComm(third, &error));
    EXPECT_EQ(0, error);

    // Closing the holder frees its lock.
    EXPECT_TRUE(TSSER_CloseComm(holder, NULL));
    // The other reference kept the port open, so this write fails only if the lock outlived its
    // holder.
    EXPECT_TRUE(TSSER_Write(other, "\r", 1, &error));
    EXPECT_EQ(0, error);
    EXPECT_TRUE(TSSER_LockComm(other, NULL));
    EXPECT_TRUE(TSSER_UnlockComm(other, NULL));
}

// A missing required pointer must give ERROR_INVALID_PARAMETER. The reference itself is valid and
// the library active, so no other check can be the cause of the failure.
TEST_F(References, RequiredPointersMissing)
{
    const int reference = Open(kAnsweringPort);
    char buffer[8];
    struct Case {
        const char* name;
        std::function<BOOL(int*)> call;
    } const cases[] = {
        {"OpenComm", [](int* e) { return TSSER_OpenComm(kAnsweringPort, NULL, e); }},
        {"PortAvaliable", [](int* e) { return TSSER_PortAvaliable(kAnsweringPort, NULL, e); }},
        {"Read", [&](int* e) { return TSSER_Read(reference, buffer, sizeof buffer, NULL, e); }},
        {"IsPortLocked", [&](int* e) { return TSSER_IsPortLocked(reference, NULL, e); }},
        {"ConfigurePort", [&](int* e) { return TSSER_ConfigurePort(reference, NULL, e); }},
        {"GetConfiguration", [&](int* e) { return TSSER_GetConfiguration(reference, NULL, e); }},
        {"BytesAvaliable", [&](int* e) { return TSSER_BytesAvaliable(reference, NULL, e); }},
        {"ReadUntilEx terminators", [&](int* e) {
             return TSSER_ReadUntilEx(reference, buffer, NULL, TRUE, 0, sizeof buffer, e);
         }},
        {"ReadUntil buffer", [&](int* e) { return TSSER_ReadUntil(reference, NULL, '>', 0, 8, e); }},
        {"ReadBytes buffer", [&](int* e) { return TSSER_ReadBytes(reference, NULL, 8, NULL, 0, e); }},
    };
    for (const Case& c : cases) {
        int error = 12345;
        EXPECT_FALSE(c.call(&error)) << c.name;
        EXPECT_EQ(ERROR_INVALID_PARAMETER, error) << c.name;
    }
    // With the lowest number taken first, the next one follows directly, unless the OpenComm call
    // without a result pointer used up a place.
    EXPECT_EQ(reference + 1, Open(kAnsweringPort)) << "no reference was taken";
}

TEST_F(References, TwoThreadsOpenWriteAndCloseTheirOwn)
{
    // Each thread owns its reference from open to close; the library must never hand one out twice.
    std::atomic<int> owner[100] = {};
    // Counted in an atomic, because both threads add to it; the total is checked once they have
    // ended.
    std::atomic<int> failures{0};
    // Both threads use the same port, so opens and closes that change its number of references
    // keep overlapping.
    auto work = [&](int me) {
        for (int round = 0; round < 1000; ++round) {
            int reference = -1;
            int error = 12345;
            if (!TSSER_OpenComm(kAnsweringPort, &reference, &error) || error != 0 || reference < 0 ||
                reference >= 100) {
                ++failures;
                // Without a valid reference there is nothing to claim, write to or close in this
                // round.
                continue;
            }
            // Set again in each round, because a failed exchange overwrites it with the owner it
            // found.
            int expected = 0;
            // Claims the number by changing 0 to this thread's mark. If the other thread still
            // owns it, the exchange fails and shows that one reference was handed out twice.
            if (!owner[reference].compare_exchange_strong(expected, me))
                ++failures;
            if (!TSSER_Write(reference, "\r", 1, &error) || error != 0)
                ++failures;
            // The mark must go before the close. Once closed, the number may be given to the other
            // thread at once, and its claim would fail on a stale mark.
            owner[reference] = 0;
            if (!TSSER_CloseComm(reference, &error) || error != 0)
                ++failures;
        }
    };
    std::thread a(work, 1);
    std::thread b(work, 2);
    a.join();
    b.join();
    EXPECT_EQ(0, failures.load());
    // Both threads have closed all they opened, so the last close, whichever thread made it, must
    // have released the port.
    EXPECT_EQ("free", PortHolding(kAnsweringPort));
    EXPECT_EQ(0, Open(kAnsweringPort)) << "no reference was left in use";
}

TEST_F(References, UnloadingClosesThePorts)
{
    // A second copy of the library under another name is a module of its own, which this test can
    // load and unload.
    char path[MAX_PATH];
    // Asking the loaded module for its path makes the copy from the very library that the other
    // tests use.
    ASSERT_NE(0u, GetModuleFileNameA(GetModuleHandleA("TsSerialManager32.dll"), path, sizeof path));
    char copy[MAX_PATH];
    char folder[MAX_PATH];
    ASSERT_NE(0u, GetTempPathA(sizeof folder, folder));
    snprintf(copy, sizeof copy, "%sTsSerialManager32_unload_%s.dll", folder, RunUniqueTag().c_str());
    // FALSE lets the copy replace a file of the same name.
    ASSERT_TRUE(CopyFileA(path, copy, FALSE));
    HMODULE library = LoadLibraryA(copy);
    ASSERT_NE(nullptr, library);
    using OpenComm = BOOL(WINAPI*)(int, int*, int*);
    // Looked up by ordinal, so 203 must remain the ordinal of the open call in the library's
    // exports.
    auto open = (OpenComm)(void*)GetProcAddress(library, MAKEINTRESOURCEA(203));
    ASSERT_NE(nullptr, open);
    int reference = -1;
    // The copy has its own data, so this reference does not appear in the library that the fixture
    // works with.
    EXPECT_TRUE(open(kSecondAnsweringPort, &reference, NULL));
    EXPECT_EQ("held", PortHolding(kSecondAnsweringPort));
    // The reference is deliberately still open: the unload alone has to release the port.
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_EQ("free", PortHolding(kSecondAnsweringPort));
    // Only possible after the unload, since Windows does not delete the file of a loaded library.
    DeleteFileA(copy);
}

}  // namespace
