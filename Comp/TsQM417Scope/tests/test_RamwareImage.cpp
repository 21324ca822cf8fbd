// The RAMware image: Intel HEX written by objcopy, the compiled-in stand-in, versions.
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RamwareImage.h"

namespace {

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
    std::string flat;
    for (const CRamwareImage::Block& block : image.GetBlocks()) {
        if (flat.size() < block.start + block.bytes.size())
            flat.resize(block.start + block.bytes.size(), '\0');
        flat.replace(block.start, block.bytes.size(), (const char*)block.bytes.data(), block.bytes.size());
    }
    return flat;
}

std::vector<std::pair<DWORD, size_t>> Layout(const CRamwareImage& image)
{
    std::vector<std::pair<DWORD, size_t>> layout;
    for (const CRamwareImage::Block& block : image.GetBlocks())
        layout.emplace_back(block.start, block.bytes.size());
    return layout;
}

}  // namespace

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
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(c.status == 0, image.Parse(text.c_str()) != FALSE);
        EXPECT_EQ(c.status, image.GetParseStatus());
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
    EXPECT_EQ((Blocks{{0, 0x100}, {0x100, 0x300}}), Layout(image));
    CRamwareImage big;
    ASSERT_TRUE(big.Parse(ReadAll(Fixture("total5000.hex")).c_str()));
    EXPECT_EQ((Blocks{{0, 0x100}, {0x100, 4096}, {0x1100, 5000 - 0x1100}}), Layout(big));
    CRamwareImage blanks, type2;
    ASSERT_TRUE(blanks.Parse(ReadAll(Fixture("blanks.hex")).c_str()));
    ASSERT_TRUE(type2.Parse(ReadAll(Fixture("type2.hex")).c_str()));
    EXPECT_EQ(Layout(image), Layout(blanks));
    EXPECT_TRUE(Flatten(image) == Flatten(blanks));
    EXPECT_TRUE(Flatten(image) == Flatten(type2));
}

TEST(RamwareHex, TheCompiledInImageIsTheGeneratorsBinaryWithItsVersion)
{
    CRamwareImage image;
    ASSERT_TRUE(image.Load(CompiledRamwareText(), kDefaultRamwareVersion));
    EXPECT_TRUE(ReadAll(RAMWARE_BIN) == Flatten(image));
    const BYTE expected[4] = {5, 1, 3, 'S'};
    EXPECT_EQ(0, memcmp(expected, image.GetVersion(), 4));
    EXPECT_EQ(0x0417, image.GetId());
}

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
