#pragma once
// Test support of the driver's transport: trace capture and links on simulated devices.
#include <fstream>
#include <sstream>
#include <string>

#include "KitTestSupport.h"
#include "RamwareImage.h"
#include "ScopeUsbLink.h"
#include "Trace.h"

// This module's trace lines, collected in a file while the object lives.
class TraceCapture {
public:
    TraceCapture()
    {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        m_path = std::string(folder) + "qm417trace" + std::to_string(GetCurrentProcessId()) + ".log";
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

// The stand-in image as the driver loads it.
inline void LoadCompiledImage(CRamwareImage& image)
{
    ASSERT_TRUE(image.Load(CompiledRamwareText(), kDefaultRamwareVersion));
}
