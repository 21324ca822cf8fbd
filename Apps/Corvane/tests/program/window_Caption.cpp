// The main window's caption names the amplifier the program opened.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "LiveProgram.h"

namespace {

using CaptionInProgram = LiveProgramTest;

TEST_F(CaptionInProgram, NamesTheAmplifiersSerialNumber)
{
    StartProgram();
    char caption[128] = "";
    GetWindowTextA(m_main, caption, sizeof caption);
    EXPECT_EQ(std::string("Corvane 417A ( ") + kSerial + " )", caption);
}

}  // namespace
