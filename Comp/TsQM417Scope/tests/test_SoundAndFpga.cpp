// The device-sound mute and the FPGA image path.
#include <memory>

#include "DeviceSounds.h"
#include "ShellEvents.h"
#include "SoundEventMute.h"
#include "TransportTestSupport.h"
#include "RunUnique.h"

// The sounds have to come back when the mute's scope ends, both in the normal way and when an
// exception unwinds it.
TEST_F(DeviceSounds, AreQuietWhileMutedAndBackAfterwards)
{
    {
        CSoundEventMute mute;
        EXPECT_EQ("", Sound(kEvents[0]));
        EXPECT_EQ("", Sound(kEvents[1]));
    }
    ExpectOriginals();
    try {
        CSoundEventMute mute;
        throw 1;
    } catch (int) {
    }
    ExpectOriginals();
}

// The second mute is made while the sounds are already silent, so it must not take that silence
// for the user's setting. When the first one ends first, the second is the last to go and still
// has to leave the originals.
TEST_F(DeviceSounds, OverlappingMutesLeaveTheUsersSoundsInEitherOrder)
{
    for (bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst);
        std::unique_ptr<CSoundEventMute> a(new CSoundEventMute);
        std::unique_ptr<CSoundEventMute> b(new CSoundEventMute);
        if (firstEndsFirst) {
            a.reset();
            b.reset();
        } else {
            b.reset();
            a.reset();
        }
        ExpectOriginals();
    }
}

// A value is exactly three digits up to 255, followed by one separator, here a comma, space or
// semicolon; a line break may follow the separator. Each refusal gives status 6: 256 exceeds a
// byte, "01," has two digits and "0a1," holds a letter.
TEST(FpgaImage, ParsesThreeDigitValuesWithOneSeparator)
{
    const struct {
        std::string text;
        std::vector<BYTE> bytes;
        int status;   // 0: accepted
    } cases[] = {
        {"000,001,255,", {0, 1, 255}, 0},
        {"010 020,\r\n030;", {10, 20, 30}, 0},
        {"012,\r\n", {12}, 0},
        {"256,", {}, 6},
        {"300,", {}, 6},
        {"01,", {}, 6},
        {"0a1,", {}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CRamwareImage image;
        BOOL parsed = image.ParseFpga(c.text.c_str(), (DWORD)c.text.size());
        EXPECT_EQ(c.status == 0, parsed != FALSE);
        if (c.status == 0) {
            EXPECT_EQ(c.bytes, image.GetFpga());
        } else {
            EXPECT_EQ(c.status, image.GetStatus());
        }
    }
}

TEST(FpgaImage, AFileOverItsLimitIsRefused)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + "qm417big" + RunUniqueTag() + ".ttf";
    {
        // The inner scope closes the file, so that all its bytes are on disk before the image
        // opens it.
        std::ofstream file(path, std::ios::binary);
        std::string line(0x80000 + 4, '0');
        file << line;
    }
    CRamwareImage image;
    EXPECT_FALSE(image.LoadFpgaFile(path.c_str()));
    // The text is zeros without separators, which would also be malformed, so status 7 instead of
    // 6 shows that the size was what refused it.
    EXPECT_EQ(7, image.GetStatus());
    DeleteFileA(path.c_str());
    EXPECT_FALSE(image.LoadFpgaFile(path.c_str()));
    // The same image now reports the missing file, so a later load replaces the status of an
    // earlier one.
    EXPECT_EQ(5, image.GetStatus());
}

TEST(FpgaImage, DownloadsInBlocksAndSendsOnceMoreWhenTheFlagStaysClear)
{
    for (int fails = 0; fails <= 1; ++fails) {
        SCOPED_TRACE(fails);
        Sim("reset");
        Sim("add serial=1;ramware=S3.1.5;fpgafails=" + std::to_string(fails));
        KitRegistration registration;
        ASSERT_TRUE(registration.WaitAttaches(1));
        CScopeUsbLink link;
        ASSERT_TRUE(link.Attach(registration.events.LastHandle()));
        CRamwareImage image;
        std::vector<BYTE> data(5000, 0x5A);
        ASSERT_TRUE(image.LoadFpga(data.data(), (DWORD)data.size(), "stand-in fpga"));
        BOOL needed = FALSE;
        ASSERT_TRUE(image.NeedsFpga(link, &needed));
        EXPECT_TRUE(needed);
        TraceCapture trace;
        // Cleared after NeedsFpga, so the counts below cover the download's own requests.
        Sim("clearlog");
        EXPECT_EQ(fails == 0, image.DownloadFpga(link) != FALSE);
        // A round sends 5000 bytes as 4096 + 904, with the block number in the request's value.
        // When the flag stays clear the whole image goes out once more, and the download still
        // returns FALSE.
        size_t rounds = fails ? 2 : 1;
        EXPECT_EQ(rounds, LogLines({"req=0x21 value=0x0000", "length=4096"}).size());
        EXPECT_EQ(rounds, LogLines({"req=0x21 value=0x0001", "length=904"}).size());
        EXPECT_TRUE(trace.Has("   uFpgaSize = 5000"));
        EXPECT_EQ(fails != 0, trace.Has("*** FW_INFO_FPGA_LOADED_FLAG not set at end of FPGA download! ***"));
        EXPECT_EQ(fails != 0, trace.Has("Retrying download of FPGA"));
    }
}
