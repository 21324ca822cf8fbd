// The program-wide values of the "Settings" section: read once at start-up, written once at
// shut-down.
#include "app/CorvaneApp.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "FileUtil.h"
#include "PathName.h"
#include "Profile.h"
#include "StrUtil.h"
#include "Trace.h"

namespace {

const char kSection[] = "Settings";

// Longest stored texts, terminator not counted.
const int kDialbankIdLength = 511;
const int kQuickSelectPathLength = 511;

// Indexed by QuickSelectType: ParseQuickSelectType returns the position found as the type, so the
// order must follow QSB_NONE 0, QSB_CONFIG_FILE 1, QSB_PROGRAM 2. The words themselves are stored,
// so a renamed one no longer matches settings already saved.
const char* const kQuickSelectTypeNames[] = {"UnknownType", "ConfigFile", "ExternalProgram"};

CString ReadText(const char* pszKey, int nMaxLength, const char* pszDefault = "")
{
    // One character more than the longest text, for the terminator.
    std::vector<char> text(nMaxLength + 1, '\0');
    TSU_GetProfileString(kSection, pszKey, pszDefault, text.data(), nMaxLength + 1,
                         CCorvaneApp::GetAppKey());
    return CString(text.data());
}

BOOL ReadBool(const char* pszKey, BOOL bDefault)
{
    BOOL bValue = bDefault;
    TSU_GetProfileBool(kSection, pszKey, bDefault, &bValue, CCorvaneApp::GetAppKey());
    return bValue;
}

// A whole decimal number, optionally signed; FALSE for anything else.
BOOL ParseDecimal(const char* pszText, int* pnValue)
{
    // strtol turns an empty text into 0 and leaves end on the terminator, which the test below
    // would accept as a number.
    if (*pszText == '\0')
        return FALSE;
    char* end = NULL;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // reject a good number.
    errno = 0;
    long value = strtol(pszText, &end, 10);
    // "12a" stops at the "a" and is refused whole, not read as 12. The int limits matter where
    // long is wider than int.
    if (*end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX)
        return FALSE;
    *pnValue = static_cast<int>(value);
    return TRUE;
}

// A stored number, or the default when it is missing or not a decimal.
int ReadDecimal(const char* pszKey, int nDefault)
{
    int nValue = nDefault;
    // An empty default text makes a missing key fail the parse, just as "4x" does; both give
    // nDefault.
    return ParseDecimal(ReadText(pszKey, 31), &nValue) ? nValue : nDefault;
}

// The stored text names the type whose name it begins (an empty text: no type).
int ParseQuickSelectType(const char* pszText)
{
    size_t length = strlen(pszText);
    for (int type = 0; type < (int)(sizeof kQuickSelectTypeNames / sizeof *kQuickSelectTypeNames);
         ++type) {
        // The case counts, and the first match wins. "Config" has 6 letters and gives type 1;
        // "ConfigFile2" is longer than the name and matches nothing. An empty text has length 0
        // and matches the first entry, type 0.
        if (strncmp(pszText, kQuickSelectTypeNames[type], length) == 0 &&
            strlen(kQuickSelectTypeNames[type]) >= length)
            return type;
    }
    return CCorvaneApp::QSB_NONE;
}

const char* QuickSelectTypeName(int nType)
{
    // A value outside the enum is stored as "UnknownType" and so comes back as QSB_NONE.
    return nType == CCorvaneApp::QSB_CONFIG_FILE ? kQuickSelectTypeNames[1]
           : nType == CCorvaneApp::QSB_PROGRAM   ? kQuickSelectTypeNames[2]
                                                 : kQuickSelectTypeNames[0];
}

CString NumberedKey(const char* pszPrefix, int nIndex)
{
    char key[64];
    // Keys count from 1 and indexes from 0: "QSB Path" with index 0 gives "QSB Path 1".
    TSU_StrPrintf(key, sizeof key, "%s %d", pszPrefix, nIndex + 1);
    return CString(key);
}

// The modes each channel offers: channel 1 I=0, I-Clamp, DCC, dSEVC; channel 2 I=0, I-Clamp,
// HVIC, TEVC.
BOOL IsChannelMode(int nChannel, int nMode)
{
    // The row is the channel, so the channel is checked before it is used as an index. Mode 2
    // belongs to channel 0 only, mode 3 to channel 1 only.
    static const int kModes[2][4] = {{0, 1, 2, 4}, {0, 1, 3, 5}};
    if (nChannel != 0 && nChannel != 1)
        return FALSE;
    for (int mode : kModes[nChannel])
        if (mode == nMode)
            return TRUE;
    return FALSE;
}

}  // namespace

CString CCorvaneApp::GetDefaultConfigFolder()
{
    char folder[MAX_PATH] = "";
    TSU_GetDocumentsAppFolder(folder, sizeof folder, GetAppKey());
    return CString(folder);
}

void CCorvaneApp::SetSerialNumber(const char* pszSerial)
{
    TSU_StrCopy(m_szSerialNumber, pszSerial, sizeof m_szSerialNumber);
}

void CCorvaneApp::SetConfigPath(const char* pszPath)
{
    TSU_StrCopy(m_szConfigPath, pszPath, sizeof m_szConfigPath);
}

void CCorvaneApp::SetQuickSelect(int nIndex, const char* pszPath, int nType)
{
    // The index is not checked here: callers must pass 0 to QUICK_SELECT_COUNT - 1.
    m_strQuickSelectPath[nIndex] = pszPath;
    m_nQuickSelectType[nIndex] = nType;
}

// Must run before OpenAmplifier, which lays the command line's demo switch and serial number over
// these values; run later, this would put the stored ones back.
void CCorvaneApp::LoadSettings()
{
    CProfileKeyBatch keys(GetAppKey());
    m_bDemo = ReadBool("Demo", FALSE);

    // A longer or unusable text is not cut to fit: it would name another amplifier.
    CString serial = ReadText("QM417 Serial Number", 255);
    if (IsUsableSerialNumber(serial)) {
        SetSerialNumber(serial);
    } else {
        TSU_Trace("Ignored the stored serial number \"%.40s\": not a usable serial number",
                  serial.GetString());
        SetSerialNumber("");
    }

    // Only the folder of the stored path is kept.
    CString defaultFolder = GetDefaultConfigFolder();
    CString configPath = ReadText("Config Path", MAX_PATH - 1, defaultFolder);
    CPathName path;
    // BrowseConfiguration puts a chosen file's full path in this member and SaveSettings writes it
    // as it is, so the file name lasts only until the next start.
    if (path.Set(configPath)) {
        path.GetFolder(m_szConfigPath, sizeof m_szConfigPath);
    } else {
        SetConfigPath(defaultFolder);
    }

    m_strDialbankId = ReadText("Dialbank ID", kDialbankIdLength);
    m_bAlwaysOnTop = ReadBool("Always On Top", FALSE);
    m_bAdvancedSignals = ReadBool("Advanced Signals", FALSE);
    m_bAutoLaunchMonitor = ReadBool("Auto Launch Monitor", TRUE);
    m_bOscKillerWarning = ReadBool("Oscillation Killer Warning", TRUE);

    // A pair the channel does not have would leave the main window without mode pages.
    int nChannel = ReadDecimal("Active Channel", 0);
    int nMode = ReadDecimal("Active Mode", 1);
    // Checked as a pair and replaced as a pair: channel 1 with mode 2 fails although each number
    // is valid alone, and becomes channel 0 with mode 1.
    if (!IsChannelMode(nChannel, nMode)) {
        TSU_Trace("Ignored the stored channel %d and mode %d: not a mode of that channel",
                  nChannel, nMode);
        nChannel = 0;
        nMode = 1;
    }
    m_nActiveChannel = nChannel;
    m_nActiveMode = nMode;
    TSU_GetProfileInt(kSection, "Active Scaled Output Channel", 0, &m_nActiveScaledOutputChannel,
                      GetAppKey());

    for (int i = 0; i < QUICK_SELECT_COUNT; ++i) {
        m_strQuickSelectPath[i] = ReadText(NumberedKey("QSB Path", i), kQuickSelectPathLength);
        // 31 characters leave room for the longest type name, "ExternalProgram", with 15.
        m_nQuickSelectType[i] = ParseQuickSelectType(ReadText(NumberedKey("QSB Type", i), 31));
    }
}

// ShutDown calls this last, after copying the open amplifier's serial number into
// m_szSerialNumber, so the next start tries that amplifier first. Keys and value formats must
// match what LoadSettings reads.
void CCorvaneApp::SaveSettings()
{
    const char* app = GetAppKey();
    CProfileKeyBatch keys(app);
    TSU_WriteProfileBool(kSection, "Demo", m_bDemo, app);
    TSU_WriteProfileString(kSection, "QM417 Serial Number", m_szSerialNumber, app);
    TSU_WriteProfileString(kSection, "Config Path", m_szConfigPath, app);
    TSU_WriteProfileString(kSection, "Dialbank ID", m_strDialbankId, app);
    TSU_WriteProfileBool(kSection, "Always On Top", m_bAlwaysOnTop, app);
    TSU_WriteProfileBool(kSection, "Advanced Signals", m_bAdvancedSignals, app);
    TSU_WriteProfileBool(kSection, "Auto Launch Monitor", m_bAutoLaunchMonitor, app);
    TSU_WriteProfileBool(kSection, "Oscillation Killer Warning", m_bOscKillerWarning, app);
    // LoadSettings reads the channel and mode back as text through ReadDecimal, so they must stay
    // plain decimal numbers.
    TSU_WriteProfileInt(kSection, "Active Channel", m_nActiveChannel, app);
    TSU_WriteProfileInt(kSection, "Active Mode", m_nActiveMode, app);
    TSU_WriteProfileInt(kSection, "Active Scaled Output Channel", m_nActiveScaledOutputChannel,
                        app);
    for (int i = 0; i < QUICK_SELECT_COUNT; ++i) {
        TSU_WriteProfileString(kSection, NumberedKey("QSB Path", i), m_strQuickSelectPath[i], app);
        // The type goes out as a word, not a number: QSB_PROGRAM is written as "ExternalProgram",
        // which ParseQuickSelectType turns back into 2.
        TSU_WriteProfileString(kSection, NumberedKey("QSB Type", i),
                               QuickSelectTypeName(m_nQuickSelectType[i]), app);
    }
}
