// Line settings: what a new reference sets, what the lock keeps, what survives a deactivation,
// and how failing settings calls are reported.
#include "SerialTestPorts.h"

#include <stdio.h>
#include <string.h>

namespace {

using Settings = SerialTest;

void ExpectLine(const DCB& settings, DWORD baudRate, BYTE byteSize, BYTE parity, BYTE stopBits)
{
    EXPECT_EQ(baudRate, settings.BaudRate);
    EXPECT_EQ(byteSize, settings.ByteSize);
    EXPECT_EQ(parity, settings.Parity);
    EXPECT_EQ(stopBits, settings.StopBits);
}

DCB ReadThrough(int reference)
{
    DCB settings;
    memset(&settings, 0x5a, sizeof settings);
    int error = 12345;
    EXPECT_TRUE(TSSER_GetConfiguration(reference, &settings, &error));
    EXPECT_EQ(0, error);
    EXPECT_EQ(sizeof(DCB), settings.DCBlength);
    return settings;
}

void SetBaudRate(int reference, DWORD baudRate)
{
    DCB settings = ReadThrough(reference);
    settings.BaudRate = baudRate;
    int error = 12345;
    EXPECT_TRUE(TSSER_ConfigurePort(reference, &settings, &error));
    EXPECT_EQ(0, error);
}

TEST_F(Settings, NewReferenceSetsTheLineTo9600_8N1)
{
    // A pseudo-terminal keeps 8 data bits and no parity whatever it is told; speed and stop bits
    // are what a new reference can be seen to set.
    DirectPort direct(kAnsweringPort);
    direct.SetLine(4800, 8, NOPARITY, TWOSTOPBITS);
    ExpectLine(direct.Settings(), 4800, 8, NOPARITY, TWOSTOPBITS);
    const int first = Open(kAnsweringPort);
    ExpectLine(direct.Settings(), 9600, 8, NOPARITY, ONESTOPBIT);
    ExpectLine(ReadThrough(first), 9600, 8, NOPARITY, ONESTOPBIT);

    // A second reference sets it again, for every user of the port.
    SetBaudRate(first, 19200);
    Open(kAnsweringPort);
    ExpectLine(direct.Settings(), 9600, 8, NOPARITY, ONESTOPBIT);
}

TEST_F(Settings, LockedPortKeepsItsSettingsForANewReference)
{
    const int holder = Open(kAnsweringPort);
    SetBaudRate(holder, 19200);
    ASSERT_TRUE(TSSER_LockComm(holder, NULL));
    int other = -1;
    int error = 12345;
    EXPECT_TRUE(TSSER_OpenComm(kAnsweringPort, &other, &error));
    EXPECT_EQ(0, error);
    EXPECT_EQ(19200u, ReadThrough(holder).BaudRate);
}

TEST_F(Settings, ActivationRestoresTheSettingsOfDeactivation)
{
    const int reference = Open(kAnsweringPort);
    SetBaudRate(reference, 19200);
    ASSERT_TRUE(TSSER_Deactivate(NULL));
    int error = 12345;
    EXPECT_FALSE(TSSER_Write(reference, "\r", 1, &error));
    EXPECT_EQ(TSSER_INACTIVE, error);
    {
        // The line keeps its settings between opens, so it is changed while the library has it closed.
        DirectPort direct(kAnsweringPort);
        direct.SetLine(4800, 8, NOPARITY, ONESTOPBIT);
    }
    ASSERT_TRUE(TSSER_Activate(NULL));
    {
        DirectPort direct(kAnsweringPort);
        EXPECT_EQ(19200u, direct.Settings().BaudRate);
    }
    EXPECT_EQ(19200u, ReadThrough(reference).BaudRate);
    EXPECT_TRUE(TSSER_Write(reference, "\r", 1, &error));
    EXPECT_EQ(0, error);
}

TEST_F(Settings, RefusedSettingsFailWithTheSystemError)
{
    const int reference = Open(kAnsweringPort);
    DCB settings = ReadThrough(reference);
    settings.ByteSize = 3;
    int error = 12345;
    EXPECT_FALSE(TSSER_ConfigurePort(reference, &settings, &error));
    EXPECT_EQ(ERROR_NOT_SUPPORTED, error);
    ExpectLine(ReadThrough(reference), 9600, 8, NOPARITY, ONESTOPBIT);
}

TEST_F(Settings, PortThatIsNoSerialLineDoesNotOpen)
{
    // COM15 opens, but reading its settings fails: the open fails with that error and leaves
    // neither a reference nor an open port behind.
    int reference = -7;
    int error = 12345;
    EXPECT_FALSE(TSSER_OpenComm(kNullPort, &reference, &error));
    EXPECT_EQ(ERROR_INVALID_HANDLE, error);
    EXPECT_EQ(-7, reference);
    const std::string holding = PortHolding(kNullPort);
    if (holding == "unknown")
        printf("COM15 holders cannot be seen here (no private null device); not checked\n");
    else
        EXPECT_EQ("free", holding);
    EXPECT_EQ(0, Open(kAnsweringPort)) << "no reference was left in use";
}

}  // namespace
