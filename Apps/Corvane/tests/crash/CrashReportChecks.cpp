/*
 * Judges a crash report by its text alone: fixed pieces must appear in order, then the ending and
 * the module entries are counted. The first check that fails supplies the returned text.
 */
#include "CrashReportChecks.h"

#include <string.h>

namespace {

#ifdef _WIN64
const char kFirstRegisterLine[] = "RDI:    0x";
#else
const char kFirstRegisterLine[] = "EDI:    0x";
#endif

const char* const kSections[] = {
    " caused ", "\r\nin module ", "Error occurred at ", ", run by ", "Operating system:  ",
    " processor(s), type ", "% memory in use.\r\n", " MBytes physical memory.\r\n",
    " MBytes physical memory free.\r\n", " MBytes paging file.\r\n",
    " MBytes paging file free.\r\n", " MBytes user address space.\r\n",
    " MBytes user address space free.\r\n", "\r\nContext:\r\n", kFirstRegisterLine,
    "EFlags: 0x", "\r\nBytes at CS:EIP:\r\n", "Module 1\r\n", "Image Base: 0x", "Checksum:   0x",
    "File Size:  ", "Version Information:\r\n", "   FileVer:    ", "   ProdVer:    ",
};

const char kTrailer[] = "\r\n===== [end of CrashReport.txt] =====\r\n";

}  // namespace

int CountOf(const std::string& report, const std::string& text)
{
    int count = 0;
    // The search moves on by one character, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    for (size_t at = report.find(text); at != std::string::npos; at = report.find(text, at + 1))
        ++count;
    return count;
}

std::string CheckCompleteReport(const std::string& report)
{
    size_t at = 0;
    for (const char* section : kSections) {
        size_t found = report.find(section, at);
        if (found == std::string::npos)
            return std::string("missing after position ") + std::to_string(at) + ": " + section;
        // The next search starts at this match, not after it, so neighbouring pieces may share a
        // line break, as the end of the address space line and "\r\nContext:" could.
        at = found;
    }
    size_t trailer = report.rfind(kTrailer);
    if (trailer == std::string::npos || trailer + strlen(kTrailer) != report.size())
        return "the report does not end with the trailer line";
    if (CountOf(report, kTrailer) != 1)
        return "more than one trailer line";
    // Every module entry is whole.
    int modules = CountOf(report, "\r\nModule ");
    // An entry that stops before its ProdVer line leaves the two counts unequal.
    if (modules != CountOf(report, "   ProdVer:    "))
        return "a module entry is cut";
    return std::string();
}
