#pragma once
// The property engine: the base of the channel, scaled-output and system property sets. It holds
// the run-time properties of one table, answers which exist in which channel and mode, caches
// their values, converts values to device codes, expands command templates and runs the one
// command transaction the driver knows: one 16-byte report out, one 16-byte reply in.
//
// The sets reach a property through FindAvailable, which looks it up, selects the side of the
// mode and tests its availability; only a property that passes is sent or read. The typed
// operations come in two forms: with a channel (or output, or meter) digit as %0 and the value as
// %1, and without, where the value is %0.
#include "AmplifierDevice.h"
#include "PropertyMap.h"

class CPropertySet {
public:
    enum {
        COMMAND_LENGTH = 16,   // one report
        REPLY_LENGTH = 16,
        MAX_COMMAND_TEXT = COMMAND_LENGTH - 3,   // brackets and terminator
        RULES_FIELD_COUNT = 48
    };

    CPropertySet();
    virtual ~CPropertySet();
    CPropertySet(const CPropertySet&) = delete;
    CPropertySet& operator=(const CPropertySet&) = delete;

    // Copies the rules record of a mode (0 to 5); another mode fails with 9013.
    virtual BOOL GetRules(TSC_PropertyRules* rules, UINT mode);
    // The base sets have nothing to load or save.
    virtual BOOL Load(const char* prefix, const char* file);
    virtual BOOL Save(const char* prefix, const char* file);

    BOOL SetDevice(CAmplifierDevice* device);
    CAmplifierDevice* GetDevice() const { return m_pDevice; }
    CPropertyMap& GetProperties() { return m_properties; }

    // Lookup with the mode's side selected; NULL when the id is not in the set.
    CProperty* FindProperty(int id, UINT mode);
    // The checked path: lookup, side and availability. NULL with the reason as last error
    // (9008 not in the set, 9012 channel, 9013 mode), so that nothing is sent or changed.
    CProperty* FindAvailable(int id, int channel, UINT mode);
    // Channel 0 and 1 test the mask of that channel, channel 3 (device-wide) the first mask.
    bool IsAvailable(const CProperty* property, int channel, UINT mode);
    // Fills the six rules records from the availability of every property for the channel.
    BOOL BuildRules(int channel);

    // Typed sets: skipped when caching allows and the cached value is equal, sent while the
    // property is live, then cached. A failed send keeps the old value.
    bool SetDouble(CProperty* property, int channel, double v);
    bool SetDouble(CProperty* property, double v);
    bool SetChoice(CProperty* property, int channel, UINT v);
    bool SetChoice(CProperty* property, UINT v);
    bool SetBool(CProperty* property, int channel, BYTE v);
    bool SetBool(CProperty* property, BYTE v);
    bool SetText(CProperty* property, const char* text, bool raw);

    // Typed gets: from the cache when caching allows or the property is not live, else asked
    // with "?" and cached. A failed get leaves the output and the cache as they were.
    bool GetDouble(CProperty* property, int channel, double* out);
    bool GetDouble(CProperty* property, double* out);
    bool GetChoice(CProperty* property, int channel, UINT* out);
    bool GetChoice(CProperty* property, UINT* out);
    bool GetBool(CProperty* property, int channel, BYTE* out);
    bool GetBool(CProperty* property, BYTE* out);
    // len counts the terminator; 0 fails with 9011. Without cut the raw reply is copied.
    bool GetText(CProperty* property, char* buf, UINT len, bool cut);

    // Sends the action with the digit as %0, whatever the flags; a reply other than "1" or empty
    // fails with 9021.
    bool Trigger(CProperty* property, int digit);

    // Calibration: the scale ("K") and DAC offset ("N") queries of the property's template.
    bool ReadScale(CProperty* property, int channel);
    bool ReadDacOffset(CProperty* property, int channel);

    // ForceRead asks the device even for a cached or driver-only property; ForceWrite sends the
    // cached value whatever the cache holds. SetLive sends the cached value (on) or 0 (off),
    // keeps the cached value and leaves the live flag equal to on.
    bool ForceRead(CProperty* property, int channel);
    bool ForceWrite(CProperty* property, int channel);
    bool ForceWrite(CProperty* property);
    bool SetLive(CProperty* property, int channel, bool on);
    bool SetLive(CProperty* property, bool on);
    // An on/off switch without a command of its own that takes its level live with it (holding,
    // bridge, output zero): the switch is cached, then SetLive of the level. A refused level
    // leaves the amplifier as it was, and the switch too.
    bool SetSwitchWithLevel(CProperty* enable, CProperty* level, int channel, bool on);

    // NULL values: the number of entries into *count. Otherwise the entries (or reciprocals,
    // where an entry below the epsilon fails with 9025 after the entries before it).
    bool GetValueTable(CProperty* property, double* values, UINT* count, bool reciprocal);

    BOOL SetCacheEnable(bool on);
    bool IsCacheEnabled() const { return m_bCacheEnable != 0; }
    BOOL SetHardwareAccessEnable(bool on);
    bool IsHardwareAccessEnabled() const { return m_bHardwareAccess != 0; }
    int GetLastError() const { return m_nLastError; }
    // Stores the code; true only for 0, so a failure is `return SetError(code);`.
    bool SetError(int code);

    // One transaction: text framed in angle brackets (or raw), one reply of 16 bytes. With
    // hardware access off nothing is sent and the result is TRUE.
    bool Transact(const char* text, UINT timeoutMs, bool raw);
    // A framed transaction whose reply text is read as a decimal integer.
    bool TransactInt(int* out, const char* text, UINT timeoutMs);
    // The last reply: cut at NUL, ':' or carriage return, or (without cut) its raw bytes.
    // len 0 or a NULL buffer writes nothing and fails with 9011.
    char* GetReplyText(char* buf, UINT len, bool cut);

protected:
    // Room for any expansion: a text that does not fit is cut, and then fails the length rule.
    enum { EXPANSION_SIZE = 64, NO_DIGIT = -1 };

    // Empties the map and inserts one property per record; a duplicate id fails with 9009.
    bool InitProperties(const TSC_PropertyDef* table, UINT count);
    // Fills a template: with a digit (>= 0) %0 is the digit and %1 the value, else %0 is the value.
    // A NULL template gives an empty text.
    static void Expand(char (&out)[EXPANSION_SIZE], const char* templ, int digit, const char* value);
    // Expands the query of the template ("?" as the value) and runs a framed transaction.
    bool Query(const char* templ, int digit, UINT timeoutMs);
    // The last reply text read with the C library's atoi rules.
    int ReplyInt();
    // A set may be skipped for an equal value: the property caches and caching is on.
    bool MayUseCache(const CProperty* property) const;
    // A get is answered from the cached value: caching allows it, or the property is not live.
    bool AnswersFromCache(const CProperty* property) const;

private:
    bool SendValue(CProperty* property, int digit, const char* value, bool raw);
    // The steps the typed sets share: skip an equal cached value, send, cache.
    bool StoreSet(CProperty* property, int digit, bool equal, const char* value, double stored);
    // The steps the typed gets share: refresh the cached value from the device unless the cache
    // answers; the caller then reads its typed value from the property.
    bool RefreshValue(CProperty* property, int digit, const void* out,
                      void (*store)(CProperty* property, int code));
    bool SetDoubleAt(CProperty* property, int digit, double v);
    bool SetChoiceAt(CProperty* property, int digit, UINT v);
    bool SetBoolAt(CProperty* property, int digit, BYTE v);
    bool GetDoubleAt(CProperty* property, int digit, double* out);
    bool GetChoiceAt(CProperty* property, int digit, UINT* out);
    bool GetBoolAt(CProperty* property, int digit, BYTE* out);
    bool ForceWriteAt(CProperty* property, int digit);
    bool SetLiveAt(CProperty* property, int digit, bool on);
    bool ReadCalibration(CProperty* property, int channel, char letter);

    CAmplifierDevice* m_pDevice = nullptr;
    char m_command[COMMAND_LENGTH];
    char m_reply[REPLY_LENGTH];
    BYTE m_bCacheEnable = TRUE;
    BYTE m_bHardwareAccess = TRUE;
    int m_nLastError = 0;
    CPropertyMap m_properties;
    TSC_PropertyRules m_rules[TSC_MODE_COUNT];
};
