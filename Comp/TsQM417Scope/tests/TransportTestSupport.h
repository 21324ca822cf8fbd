#pragma once
// Test support of the driver's transport: trace capture and links on simulated devices.
#include <stdio.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "KitTestSupport.h"
#include "RamwareImage.h"
#include "ScopeUsbLink.h"
#include "Trace.h"
#include "RunUnique.h"

// This module's trace lines, collected in a file while the object lives.
class TraceCapture {
public:
    TraceCapture()
    {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        m_path = std::string(folder) + "qm417trace" + RunUniqueTag() + ".log";
        DeleteFileA(m_path.c_str());
        TSU_SetTraceLogFile(m_path.c_str(), TRUE);
    }
    ~TraceCapture()
    {
        TSU_SetTraceLogFile("", TRUE);
        DeleteFileA(m_path.c_str());
    }
    std::string Text() const
    {
        std::ifstream file(m_path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    bool Has(const std::string& part) const { return Text().find(part) != std::string::npos; }

private:
    std::string m_path;
};

inline size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// An Intel HEX text of these blocks (each record at most 16 bytes), with a fixed checksum.
inline std::string HexText(const std::vector<std::pair<WORD, std::vector<BYTE>>>& blocks)
{
    std::string text;
    char line[64];
    for (const auto& block : blocks) {
        for (size_t at = 0; at < block.second.size(); at += 16) {
            size_t count = std::min<size_t>(16, block.second.size() - at);
            WORD address = (WORD)(block.first + at);
            unsigned sum = (unsigned)count + (address >> 8) + (address & 0xFF);
            snprintf(line, sizeof(line), ":%02X%04X00", (unsigned)count, address);
            text += line;
            for (size_t i = 0; i < count; ++i) {
                snprintf(line, sizeof(line), "%02X", block.second[at + i]);
                text += line;
                sum += block.second[at + i];
            }
            snprintf(line, sizeof(line), "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
            text += line;
        }
    }
    return text + ":00000001FF\r\n";
}

// The stand-in image as the driver loads it.
inline void LoadCompiledImage(CRamwareImage& image)
{
    ASSERT_TRUE(image.Load(CompiledRamwareText(), kDefaultRamwareVersion));
}
