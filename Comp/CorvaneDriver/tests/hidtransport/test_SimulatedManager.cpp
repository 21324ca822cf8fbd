// The simulated TsHIDManager.dll keeps the real library's rules, so that what the transport
// meets here is what it meets on a real bus.
#include "SimAmplifierFixture.h"
#include "TsHIDManager.h"

#include <string.h>

namespace {

// Members are initialised in declaration order, so error gets its -1 before the open call writes
// the real code into it. With manager declared first, the -1 would overwrite that code.
struct Manager {
    Manager() : manager(TSHID_OpenManager(&error)) {}
    ~Manager() { TSHID_CloseManager(manager); }
    int error = -1;
    TSHID_HIDManager* manager;
};

// As in Manager, the sizes and the error stand before device so that their defaults are set before
// the open call fills them in. Tests declare a Device after its Manager, so it is closed before
// the manager is.
struct Device {
    explicit Device(TSHID_HIDManager* manager) : device(TSHID_OpenDevice(manager, &in, &out, &error)) {}
    ~Device() { TSHID_CloseDevice(device); }
    unsigned in = 0, out = 0;
    int error = -1;
    TSHID_HIDDevice* device;
};

class SimulatedManager : public SimAmplifierTest {};

TEST_F(SimulatedManager, SearchRules)
{
    AddAmplifier("417A-0001");
    Manager m;
    ASSERT_NE(m.manager, nullptr);
    EXPECT_EQ(m.error, 0);
    char serial[32];
    // Without SetDeviceIds there is nothing to search for, so even with an amplifier on the bus
    // the search is refused as a bad parameter, not as a missing device.
    EXPECT_FALSE(m.manager->FindNextDevice(serial, sizeof serial));
    EXPECT_EQ(m.manager->GetLastError(), TSHID_ERROR_INVALID_PARAMETERS);

    ASSERT_TRUE(m.manager->SetDeviceIds(0x09C0, 0x0390));
    ASSERT_TRUE(m.manager->FindNextDevice(serial, sizeof serial));
    EXPECT_STREQ(serial, "417A-0001");
    // Asked twice to show that the search stays at its end and does not wrap round to the first
    // amplifier.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(m.manager->FindNextDevice(serial, sizeof serial));
        EXPECT_EQ(m.manager->GetLastError(), TSHID_ERROR_DEVICE_NOT_FOUND);
    }
    // The index stays at the end: an interface that appears there is found next.
    Sim("add noserial=1");
    ASSERT_TRUE(m.manager->FindNextDevice(serial, sizeof serial));
    EXPECT_STREQ(serial, "Unknown");
    ASSERT_TRUE(m.manager->SetDeviceIds(0x09C0, 0x0390));
    // Setting the ids has restarted the search at the first amplifier. Five bytes hold four
    // characters and the terminator, so 417A-0001 is cut to 417A and the call still succeeds.
    ASSERT_TRUE(m.manager->FindNextDevice(serial, 5));
    EXPECT_STREQ(serial, "417A");
}

TEST_F(SimulatedManager, DeviceRules)
{
    AddAmplifier("417A-0001", "product=Corvane 417A Commander;in=64;out=8");
    Manager m;
    m.manager->SetDeviceIds(0x09C0, 0x0390);
    {
        // Setting the ids is not enough to open a device: a search must have found one first.
        Device none(m.manager);   // nothing found yet
        EXPECT_EQ(none.device, nullptr);
        EXPECT_EQ(none.error, TSHID_ERROR_UNKNOWN);
    }
    char serial[32];
    ASSERT_TRUE(m.manager->FindNextDevice(serial, sizeof serial));
    Device d(m.manager);
    ASSERT_NE(d.device, nullptr);
    EXPECT_EQ(d.error, 0);
    EXPECT_EQ(d.in, 64u);
    EXPECT_EQ(d.out, 8u);

    char text[64];
    ASSERT_TRUE(d.device->GetString(TSHID_STRING_PRODUCT, text, sizeof text));
    EXPECT_STREQ(text, "Corvane 417A Co");   // 15 characters at most
    EXPECT_FALSE(d.device->GetString(4, text, sizeof text));
    EXPECT_EQ(d.device->GetLastError(), TSHID_ERROR_INVALID_PARAMETERS);

    // An output report carries 8 payload bytes; a reply is cut to the caller's buffer.
    Sim("reply serial=417A-0001;command=<S?>;text=0123456789ABCDEFGHIJ");
    // Twelve bytes, the command and eight zeros, are more than one 8-byte report holds, yet the
    // log below shows a single write with the zeros dropped.
    ASSERT_TRUE(d.device->Write("<S?>\0\0\0\0\0\0\0\0", 12));
    std::vector<SimLogLine> writes = Events("write");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].detail, "<S?>");
    char guarded[24];
    // The reply has 20 characters and the read asks for 16, so the last 8 of the 24 bytes must
    // keep this fill value.
    memset(guarded, 0x5C, sizeof guarded);
    EXPECT_EQ(d.device->Read(guarded, 16, 100), 16);
    EXPECT_EQ(std::string(guarded, 16), "0123456789ABCDEF");
    for (size_t i = 16; i < sizeof guarded; ++i)
        EXPECT_EQ(guarded[i], 0x5C);
}

TEST_F(SimulatedManager, DisconnectedDeviceComesBackAtTheNextSearch)
{
    AddAmplifier("417A-0001", "disconnect=read");
    Manager m;
    m.manager->SetDeviceIds(0x09C0, 0x0390);
    char serial[32];
    ASSERT_TRUE(m.manager->FindNextDevice(serial, sizeof serial));
    Device d(m.manager);
    ASSERT_TRUE(d.device->Write("<I0H1>\0\0\0\0\0\0\0\0\0\0", 16));
    char reply[16];
    // The write before it passed; this read is what takes the device off the bus, and from then on
    // writes fail too.
    EXPECT_EQ(d.device->Read(reply, sizeof reply, 10), -1);
    EXPECT_EQ(d.device->GetLastError(), TSHID_ERROR_DISCONNECTED);
    EXPECT_FALSE(d.device->Write("<I0H1>\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(d.device->GetLastError(), TSHID_ERROR_DISCONNECTED);

    // Off the bus until a new search; the old device object stays gone.
    ASSERT_TRUE(m.manager->SetDeviceIds(0x09C0, 0x0390));
    ASSERT_TRUE(m.manager->FindNextDevice(serial, sizeof serial));
    EXPECT_FALSE(d.device->Write("<I0H1>\0\0\0\0\0\0\0\0\0\0", 16));
    // The same manager opens a fresh object on the interface just found. Its write works because
    // the simulated fault strikes on reads.
    Device again(m.manager);
    EXPECT_TRUE(again.device->Write("<I0H1>\0\0\0\0\0\0\0\0\0\0", 16));
}

TEST_F(SimulatedManager, ControlRefusesWhatItDoesNotKnow)
{
    // One kind of mistake each: unknown verb, unknown key, a value that is no number, unknown
    // serial, no serial, unknown value, and a reply without its command. A is added before the
    // loop, so the last one does not fail for want of a device.
    const char* const refused[] = {
        "frobnicate", "add serial=A;colour=red", "add in=x", "set serial=NOBODY;timeouts=1",
        "set timeouts=1", "add serial=A;disconnect=sometimes", "reply serial=A;text=1",
    };
    Sim("add serial=A");
    for (const char* command : refused) {
        bool ok = true;
        SimAmplifier(command, &ok);
        EXPECT_FALSE(ok) << command;
    }
    EXPECT_EQ(Sim("add serial=B"), "1");   // refused additions left nothing behind
}

}  // namespace
