// The RAMware image: Intel HEX written by objcopy, the compiled-in stand-in, versions.
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RamwareImage.h"
#include "TransportTestSupport.h"
#include "RunUnique.h"
#include "TestProcess.h"

namespace {

// Binary mode keeps the CR LF pairs of the hex text and every byte of the .bin files as they are
// on disk. A file that cannot be opened gives "", so a caller has to tell that apart from real
// content, as the parse test does with its check for empty text.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Fixture(const char* name)
{
    return std::string(HEX_FIXTURES) + name;
}

// The blocks laid out in one flat image from address 0.
std::string Flatten(const CRamwareImage& image)
{
    // The image grows only when a block ends past its present end, so blocks may come in any
    // order. Bytes that no block covers stay zero, and a block that overlaps an earlier one
    // overwrites it.
    std::string flat;
    for (const CRamwareImage::Block& block : image.GetBlocks()) {
        if (flat.size() < block.start + block.bytes.size())
            flat.resize(block.start + block.bytes.size(), '\0');
        flat.replace(block.start, block.bytes.size(), (const char*)block.bytes.data(), block.bytes.size());
    }
    return flat;
}

// Start address and size of each block in the image's own order, so comparing two layouts also
// compares the order of the blocks.
std::vector<std::pair<DWORD, size_t>> Layout(const CRamwareImage& image)
{
    std::vector<std::pair<DWORD, size_t>> layout;
    for (const CRamwareImage::Block& block : image.GetBlocks())
        layout.emplace_back(block.start, block.bytes.size());
    return layout;
}

}  // namespace

// The totals probe both ends of the accepted size: total1024 and total16384 pass, while total1023
// and total16385 give status 4. The other refused fixtures give status 3.
TEST(RamwareHex, ParsesObjcopyOutputAndRefusesWhatIsWrong)
{
    const struct {
        const char* name;
        int status;   // 0: accepted
    } cases[] = {
        {"total1023", 4}, {"total1024", 0}, {"total16384", 0}, {"total16385", 4},
        {"at4000", 3}, {"at3FF8", 3},
        {"noend", 3}, {"nocolon", 3}, {"shortline", 3}, {"badchecksum", 3},
        {"blanks", 0}, {"type2", 0}, {"total5000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRamwareImage image;
        std::string text = ReadAll(Fixture(c.name) + ".hex");
        // A missing fixture reads as "", which could be refused like a bad one, so the test stops
        // here instead of letting a refusal case pass without its file.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(c.status == 0, image.Parse(text.c_str()) != FALSE);
        EXPECT_EQ(c.status, image.GetParseStatus());
        // Only the accepted "total" fixtures are compared with a .bin of the same name. The bytes
        // of blanks and type2 are compared with those of total1024 in the next test.
        if (c.status == 0 && strncmp(c.name, "total", 5) == 0) {
            EXPECT_TRUE(ReadAll(Fixture(c.name) + ".bin") == Flatten(image));
        }
    }
}

TEST(RamwareHex, BlocksMergeUpTo4096BytesAndSplitAtTheVersionAddress)
{
    typedef std::vector<std::pair<DWORD, size_t>> Blocks;
    CRamwareImage image;
    ASSERT_TRUE(image.Parse(ReadAll(Fixture("total1024.hex")).c_str()));
    // The 1024 bytes are contiguous, yet a new block starts at 0x100: 0x100 + 0x300 = 0x400 =
    // 1024.
    EXPECT_EQ((Blocks{{0, 0x100}, {0x100, 0x300}}), Layout(image));
    CRamwareImage big;
    ASSERT_TRUE(big.Parse(ReadAll(Fixture("total5000.hex")).c_str()));
    // After the split at 0x100 the second block is full at 4096 bytes and ends at 0x1100 (4352),
    // which leaves 5000 - 4352 = 648 bytes for the third.
    EXPECT_EQ((Blocks{{0, 0x100}, {0x100, 4096}, {0x1100, 5000 - 0x1100}}), Layout(big));
    CRamwareImage blanks, type2;
    ASSERT_TRUE(blanks.Parse(ReadAll(Fixture("blanks.hex")).c_str()));
    ASSERT_TRUE(type2.Parse(ReadAll(Fixture("type2.hex")).c_str()));
    EXPECT_EQ(Layout(image), Layout(blanks));
    EXPECT_TRUE(Flatten(image) == Flatten(blanks));
    // For type2 only the bytes have to match; its division into blocks is not checked.
    EXPECT_TRUE(Flatten(image) == Flatten(type2));
}

TEST(RamwareHex, TheCompiledInImageIsTheGeneratorsBinaryWithItsVersion)
{
    CRamwareImage image;
    // Load prefers a QM417Scope.hex beside the program to the text passed in, so this test needs a
    // program folder without such a file.
    ASSERT_TRUE(image.Load(CompiledRamwareText(), kDefaultRamwareVersion));
    EXPECT_TRUE(ReadAll(RAMWARE_BIN) == Flatten(image));
    // The version is stored with its prefix letter last: the bytes 5, 1, 3, 'S' stand for S3.1.5.
    const BYTE expected[4] = {5, 1, 3, 'S'};
    EXPECT_EQ(0, memcmp(expected, image.GetVersion(), 4));
    EXPECT_EQ(0x0417, image.GetId());
}

// The highest differing byte decides alone, and its place sets the size of the result: 1000 for
// the prefix in byte 3, then 100, 10 and 1 down to byte 0. The sign is positive when the first
// argument is newer. So {0, 0, 9, 'S'} against {5, 1, 3, 'S'} gives 100, although its two lower
// bytes are smaller.
TEST(RamwareVersion, ComparesPrefixThenMajorMinorRevision)
{
    const BYTE base[4] = {5, 1, 3, 'S'};
    const struct {
        BYTE version[4];
        int result;
    } cases[] = {
        {{5, 1, 3, 'R'}, -1000}, {{5, 1, 2, 'S'}, -100}, {{5, 1, 4, 'S'}, 100}, {{5, 0, 3, 'S'}, -10},
        {{5, 2, 3, 'S'}, 10},    {{4, 1, 3, 'S'}, -1},   {{6, 1, 3, 'S'}, 1},   {{5, 1, 3, 'S'}, 0},
        {{0, 0, 9, 'S'}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(c.result, CRamwareImage::CompareVersion(c.version, base));
    }
}

// --- The image file beside the module -------------------------------------------------------
// The module is this program, so each case runs a copy of it in a folder of its own beside a
// QM417Scope.hex, in child mode.

TEST(RamwareOverride, Child)
{
    // An ordinary run of all tests reaches this one too; without the variable there is nothing to
    // compare with, so it skips.
    char expect[64] = {};
    if (GetEnvironmentVariableA("QM417_OVERRIDE_EXPECT", expect, sizeof(expect)) == 0)
        GTEST_SKIP() << "run by RamwareOverride.AFileBesideTheModuleWins";
    int status = -1;
    unsigned version = 0;
    // The text holds the status in decimal and the version in hex, such as "0 54070809".
    ASSERT_EQ(2, sscanf(expect, "%d %x", &status, &version));
    TraceCapture trace;
    CRamwareImage image;
    // The compiled-in text is offered in every case, yet a file that is there but unusable has to
    // make Load fail with its own status instead of falling back to that text.
    EXPECT_EQ(status == 0, image.Load(CompiledRamwareText(), kDefaultRamwareVersion) != FALSE);
    EXPECT_EQ(status, image.GetStatus());
    DWORD loaded = 0;
    // Copied as a little-endian DWORD, the bytes 9, 8, 7, 'T' (0x54) read 0x54070809, the form the
    // parent passes.
    memcpy(&loaded, image.GetVersion(), 4);
    if (status == 0) {
        EXPECT_EQ(version, loaded);
    }
    EXPECT_TRUE(trace.Has("RAMware: loading ")) << trace.Text();
    EXPECT_TRUE(trace.Has("\\QM417Scope.hex")) << trace.Text();
}

namespace {

// Returns the child's exit code, which is 0 when its checks held. The codes 1000 (copying failed),
// 1001 (not started) and 1002 (no exit code within 60 seconds) tell the failures of the setup from
// a failed test.
DWORD RunChildBeside(const std::string& folder, const char* expect)
{
    char self[MAX_PATH];
    GetModuleFileNameA(NULL, self, MAX_PATH);
    std::string kit = std::string(self).substr(0, std::string(self).rfind('\\') + 1) + "TsUsbKit.dll";
    std::string copy = folder + "override_child.exe";
    if (!CopyFileA(self, copy.c_str(), FALSE) || !CopyFileA(kit.c_str(), (folder + "TsUsbKit.dll").c_str(), FALSE))
        return 1000;
    // Set in this process for the child to inherit, and removed again as soon as the child has
    // started, so that a Child test in this process still skips.
    SetEnvironmentVariableA("QM417_OVERRIDE_EXPECT", expect);
    std::string line = "\"" + copy + "\" --gtest_filter=RamwareOverride.Child";
    STARTUPINFOA startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    BOOL started = CreateTestProcess(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, folder.c_str(), &startup, &process);
    SetEnvironmentVariableA("QM417_OVERRIDE_EXPECT", NULL);
    if (!started)
        return 1001;
    DWORD code = 1002;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // The copies can go only after the wait, because Windows does not delete a program that is
    // still running.
    DeleteFileA(copy.c_str());
    DeleteFileA((folder + "TsUsbKit.dll").c_str());
    return code;
}

}  // namespace

TEST(RamwareOverride, AFileBesideTheModuleWins)
{
    // 1024 bytes is the smallest total the parser accepts; the version block goes to 0x100, the
    // address where blocks split.
    std::vector<BYTE> ram(1024, 0);
    const BYTE block[] = {'V', 'E', 'R', '.', 9, 8, 7, 'T'};
    memcpy(&ram[0x100], block, sizeof(block));
    const struct {
        const char* kind;
        std::string text;
        const char* expect;
    } cases[] = {
        {"file", HexText({{0, std::vector<BYTE>(ram.begin(), ram.begin() + 0x100)},
                          {0x100, std::vector<BYTE>(ram.begin() + 0x100, ram.end())}}),
         "0 54070809"},
        {"folder", "", "2 0"},
        {"bad", ":10000000ZZ\r\n:00000001FF\r\n", "3 0"},
    };
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string folder = std::string(temp) + "qm417override" + RunUniqueTag() + c.kind + "\\";
        CreateDirectoryA(folder.c_str(), NULL);
        std::string hex = folder + "QM417Scope.hex";
        // A directory with the file's name exists but cannot be read as a file, which has to give
        // status 2.
        if (std::string(c.kind) == "folder") {
            CreateDirectoryA(hex.c_str(), NULL);
        } else {
            std::ofstream file(hex, std::ios::binary);
            file << c.text;
        }
        EXPECT_EQ(0u, RunChildBeside(folder, c.expect));
        // The name is a directory in one case and a file in the others, so both removals are tried
        // and the one that does not fit just fails. The folder has to be empty before it can be
        // removed itself.
        RemoveDirectoryA(hex.c_str());
        DeleteFileA(hex.c_str());
        RemoveDirectoryA(folder.c_str());
    }
}
