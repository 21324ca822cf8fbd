/*
 * Turns reads and writes of amplifier properties into text commands and keeps the driver's copy of
 * each value in step with them. InitProperties fills the map, a lookup picks a property and its
 * clamp side, and the typed methods work on that side. A set runs through StoreSet, SendValue and
 * Transact; a get runs through RefreshValue, Query and Transact, and its reply is decoded into the
 * property before the caller receives it. Transact overwrites the shared m_command and m_reply, so
 * a reply must be used before the next exchange.
 */
#include "PropertySet.h"

#include "DriverTrace.h"
#include "MessageFormat.h"
#include "StrUtil.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The property behind each field of a rules record; 0 for the reserved field 19. Fields 14 and
// 15 both follow the pulse duration: the pulse action has no property of its own.
const int kRuleProperty[CPropertySet::RULES_FIELD_COUNT] = {
    TSC_PROP_MODE, TSC_PROP_AUTO_ENBL, TSC_PROP_AUTO_POLARITY, TSC_PROP_AUTO_SOURCE,
    TSC_PROP_AUTO_THRESHOLD, TSC_PROP_AUTO_ICRETURN, TSC_PROP_AUTO_ICDELAY,
    TSC_PROP_AUTO_VCDELAY, TSC_PROP_HOLDING_ENBL, TSC_PROP_HOLDING_LEVEL, TSC_PROP_EXTCMD_ENBL,
    TSC_PROP_TESTSIGNAL_ENBL, TSC_PROP_TESTSIGNAL_AMP, TSC_PROP_TESTSIGNAL_PERIOD,
    TSC_PROP_PULSE_DUR, TSC_PROP_PULSE_DUR, TSC_PROP_PULSE_AMP, TSC_PROP_BUZZ_ENBL,
    TSC_PROP_BUZZ_DUR, 0, TSC_PROP_PIPETTE_AUTO, TSC_PROP_PIPETTE_LOCK_ENBL,
    TSC_PROP_PIPETTE_LEVEL, TSC_PROP_OSCKILLER_ENBL, TSC_PROP_OSCKILLER_METHOD,
    TSC_PROP_BRIDGE_AUTO, TSC_PROP_BRIDGE_LOCK_ENBL, TSC_PROP_BRIDGE_ENBL, TSC_PROP_BRIDGE_LEVEL,
    TSC_PROP_CLEAR, TSC_PROP_CAPNEUT_ENBL, TSC_PROP_CAPNEUT_LEVEL, TSC_PROP_TRACK_ENBL,
    TSC_PROP_TRACK_LEVEL, TSC_PROP_TRACK_SPEED, TSC_PROP_SIGNAL, TSC_PROP_SIGNAL_GAINCOMBINED,
    TSC_PROP_SIGNAL_LPF, TSC_PROP_SIGNAL_LPFTYPE, TSC_PROP_SIGNAL_HPF, TSC_PROP_SIGNAL_ZERO_AUTO,
    TSC_PROP_SIGNAL_ZERO_ENBL, TSC_PROP_SIGNAL_ZERO_LEVEL, TSC_PROP_SAMPLE_PERIOD,
    TSC_PROP_LOOP_GAIN, TSC_PROP_LOOP_LAG, TSC_PROP_LOOP_DCRESTORE_ENBL, TSC_PROP_AUDIO_SIGNAL,
};
// BuildRules copies the records to and from a flat BOOL array, where entry n of kRuleProperty
// decides field n. A field added to or moved in the record needs the same change in that table.
static_assert(sizeof(TSC_PropertyRules) == CPropertySet::RULES_FIELD_COUNT * sizeof(BOOL),
              "a rules record is 48 BOOL fields");

// Decimal texts of the values the templates carry.
struct NumberText {
    // The longest text, "-2147483648", takes 12 bytes with its terminator.
    char text[16];
    explicit NumberText(int v) { TSU_StrPrintf(text, sizeof text, "%d", v); }
    explicit NumberText(UINT v) { TSU_StrPrintf(text, sizeof text, "%u", v); }
};

// The C library's atoi rules on a reply: leading blanks, a sign, digits; 0 when there are none.
// strtol saturates instead of overflowing on a reply of too many digits.
int ParseInt(const char* text)
{
    return (int)strtol(text, NULL, 10);
}

// A forced exchange reaches the device whatever the flags say: the cache flag is cleared and the
// live flag set for its duration, and both are put back afterwards.
class ForcedExchange {
public:
    // The initialisers save both flags before the body changes them. The flags belong to the
    // current clamp side, so the side must not be switched while this object lives, or the
    // destructor would restore them on the other one.
    explicit ForcedExchange(CProperty* property)
        : m_property(property), m_cache(property->IsCache()), m_live(property->IsLive())
    {
        property->SetCacheFlag(false);
        property->SetLiveFlag(true);
    }
    ~ForcedExchange()
    {
        m_property->SetCacheFlag(m_cache);
        m_property->SetLiveFlag(m_live);
    }
    ForcedExchange(const ForcedExchange&) = delete;
    ForcedExchange& operator=(const ForcedExchange&) = delete;

private:
    // Not owned; the property must outlive the exchange.
    CProperty* m_property;
    bool m_cache;
    bool m_live;
};

// An offset corrects the converter's zero by a little: one beyond an eighth of the span of the
// side's device codes (of the 16-bit converter for a side without codes of its own, the HVIC
// offset) is no calibration, and would shift every value by that much of full scale.
bool IsPlausibleOffset(CProperty* property, long offset)
{
    TSC_Range range;
    property->GetRange(&range);
    long low = range.nDacMin, high = range.nDacMax;
    if (low >= high) {
        low = -32768;
        high = 32767;
    }
    // Codes -32768 to 32767 span 65535, so the bound is 8191 and an offset of 9000 is refused.
    const long bound = (high - low) / 8;
    return offset >= -bound && offset <= bound;
}

}  // namespace

CPropertySet::CPropertySet()
{
    // Until BuildRules runs, every rule reads as FALSE.
    memset(m_command, 0, sizeof m_command);
    memset(m_reply, 0, sizeof m_reply);
    memset(m_rules, 0, sizeof m_rules);
}

CPropertySet::~CPropertySet() = default;

BOOL CPropertySet::GetRules(TSC_PropertyRules* rules, UINT mode)
{
    if (mode >= TSC_MODE_COUNT)
        return SetError(TSC_ERROR_INVALID_MODE);
    if (rules == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    *rules = m_rules[mode];
    return TRUE;
}

BOOL CPropertySet::Load(const char*, const char*)
{
    return TRUE;
}

BOOL CPropertySet::Save(const char*, const char*)
{
    return TRUE;
}

BOOL CPropertySet::SetDevice(CAmplifierDevice* device)
{
    // NULL is accepted; with hardware access on, Transact then fails with
    // TSC_ERROR_DEVICE_NOT_OPEN.
    m_pDevice = device;
    return TRUE;
}

bool CPropertySet::InitProperties(const TSC_PropertyDef* table, UINT count)
{
    // Clearing first lets the set be initialised again, but it destroys the old properties, so
    // pointers from earlier lookups become invalid. A duplicate id in the table stops the fill,
    // and the entries before it stay in the map.
    m_properties.Clear();
    for (UINT i = 0; i < count; ++i) {
        if (!m_properties.Insert(table[i].nID, CProperty(table[i])))
            return SetError(TSC_ERROR_INIT_FAILED);
    }
    return true;
}

CProperty* CPropertySet::FindProperty(int id, UINT mode)
{
    // The pointer leads into the map, not to a copy, and the side is state of the property itself:
    // looking the same id up again under a mode of the other side also switches the side seen
    // through pointers obtained earlier. A mode without a side keeps the previous one, and no
    // error is recorded here.
    CProperty* property = m_properties.Find(id);
    if (property)
        property->SelectSide(mode);
    return property;
}

CProperty* CPropertySet::FindAvailable(int id, int channel, UINT mode)
{
    CProperty* property = m_properties.Find(id);
    if (property == NULL) {
        SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
        return NULL;
    }
    // The side is switched before availability is tested, so it stays switched even when NULL is
    // returned because the mode is not available.
    if (!property->SelectSide(mode)) {
        SetError(TSC_ERROR_INVALID_MODE);
        return NULL;
    }
    return IsAvailable(property, channel, mode) ? property : NULL;
}

bool CPropertySet::IsAvailable(const CProperty* property, int channel, UINT mode)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    // Device-wide properties share the first mask with channel 0, but the channel 1 flag below
    // admits channel 0 alone; the device channel needs a mode bit, the system flag or the full
    // mask.
    UINT mask;
    switch (channel) {
    case 0:
    case TSC_CHANNEL_DEVICE:
        mask = property->GetModeMask1();
        break;
    case 1:
        mask = property->GetModeMask2();
        break;
    default:
        return SetError(TSC_ERROR_INVALID_CHANNEL);
    }
    if ((mask & TSC_MASK_CHANNEL1) && channel == 0)
        return true;
    if ((mask & TSC_MASK_CHANNEL2) && channel == 1)
        return true;
    // Bit n of the mask stands for mode n, so mode 4 tests 0x10. The bound keeps special values
    // such as TSC_MODE_ANY out of the shift.
    if (mode < TSC_MODE_COUNT && (mask & (1u << mode)))
        return true;
    if ((mask & TSC_MASK_SYSTEM) && mode == TSC_MODE_ANY)
        return true;
    if (mask == TSC_MASK_ALL_MODES)
        return true;
    return SetError(TSC_ERROR_INVALID_MODE);
}

BOOL CPropertySet::BuildRules(int channel)
{
    BOOL fields[TSC_MODE_COUNT][RULES_FIELD_COUNT];
    // Starting from the present rules keeps the fields that no property in the map decides, such
    // as the reserved one.
    memcpy(fields, m_rules, sizeof fields);
    // The walk uses the map's only cursor, so nothing called inside the loop may start another
    // one.
    for (CProperty* p = m_properties.First(); p; p = m_properties.Next()) {
        for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode) {
            // The last mode, 5, leaves each property on its voltage-clamp side; look a property up
            // again before using its value.
            p->SelectSide(mode);
            BOOL available = IsAvailable(p, channel, mode) ? TRUE : FALSE;
            // The search goes on after a match, because one property can decide several fields:
            // the pulse duration fills 14 and 15.
            for (int f = 0; f < RULES_FIELD_COUNT; ++f) {
                if (kRuleProperty[f] == p->GetID())
                    fields[mode][f] = available;
            }
        }
    }
    memcpy(m_rules, fields, sizeof fields);
    return TRUE;
}

/* ---- Flags and errors --------------------------------------------------------------------- */

BOOL CPropertySet::SetCacheEnable(bool on)
{
    m_bCacheEnable = on;
    return TRUE;
}

BOOL CPropertySet::SetHardwareAccessEnable(bool on)
{
    m_bHardwareAccess = on;
    return TRUE;
}

bool CPropertySet::SetError(int code)
{
    // Any code but 0 gives false, so a failing method can record its error and return in one
    // statement. Success elsewhere does not reset the code, which makes it meaningful only after a
    // failure.
    m_nLastError = code;
    return code == 0;
}

/* ---- Command text and transaction ------------------------------------------------------- */

void CPropertySet::Expand(char (&out)[EXPANSION_SIZE], const char* templ, int digit,
                          const char* value)
{
    // With a digit, %0 is the digit and %1 the value: "I%0H%1" with digit 0 and value "250" gives
    // "I0H250". Without one the value itself is %0, so a template has to suit the way its property
    // is called.
    if (digit >= 0) {
        NumberText digitText(digit);
        TSU_FormatArgs(out, EXPANSION_SIZE, templ, digitText.text, value);
    } else {
        TSU_FormatArgs(out, EXPANSION_SIZE, templ, value);
    }
}

bool CPropertySet::Transact(const char* text, UINT timeoutMs, bool raw)
{
    // With hardware access off, nothing is sent and the exchange counts as done, so sets still
    // update the driver's values.
    if (!m_bHardwareAccess)
        return true;
    if (m_pDevice == NULL || !m_pDevice->IsOpen())
        return SetError(TSC_ERROR_DEVICE_NOT_OPEN);
    if (text == NULL)
        text = "";
    // Checked before the buffers are touched, so a refused text leaves the previous command and
    // reply in place.
    if (strlen(text) > MAX_COMMAND_TEXT)
        return SetError(TSC_ERROR_BUFFER_OVERFLOW);

    // Write sends all COMMAND_LENGTH bytes whatever the length of the text, so the rest must be
    // zero and not the tail of a longer earlier command.
    memset(m_command, 0, sizeof m_command);
    memset(m_reply, 0, sizeof m_reply);
    // Raw text goes out as it is; other text is framed, so "I0H250" becomes "<I0H250>".
    if (raw)
        TSU_StrCopy(m_command, text, sizeof m_command);
    else
        TSU_StrPrintf(m_command, sizeof m_command, "%c%s%c", '<', text, '>');

    bool demo = m_pDevice->IsDemo();
    TSC_TracePadded(1, demo ? "Demo Tx:" : "USB Tx:", demo ? 9 : 8);
    // One byte longer than the command, so the copy is terminated even when the command fills its
    // buffer. The trace stops before a carriage return.
    char shown[COMMAND_LENGTH + 1] = {};
    memcpy(shown, m_command, strcspn(m_command, "\r"));
    TSC_TracePadded(1, shown, 15);

    // Device errors are shifted by TSC_ERROR_DEVICE_BASE, which sets them apart from the driver's
    // own codes.
    if (!m_pDevice->Write(m_command, COMMAND_LENGTH))
        return SetError(TSC_ERROR_DEVICE_BASE + m_pDevice->GetLastError());
    if (!m_pDevice->Read(m_reply, REPLY_LENGTH, timeoutMs))
        return SetError(TSC_ERROR_DEVICE_BASE + m_pDevice->GetLastError());

    char replyText[REPLY_LENGTH + 1];
    TSC_TracePadded(1, " Rx:", 5);
    TSC_TraceAtLevel(1, GetReplyText(replyText, sizeof replyText, true));
    TSC_TraceAtLevel(1, "\n");

    // The meter frame is binary: its first byte may read as '?'.
    if (m_reply[0] != '?' || strcmp(m_command, "<D>") == 0)
        return true;
    return SetError(TSC_ERROR_COMMAND_FAILED);
}

bool CPropertySet::TransactInt(int* out, const char* text, UINT timeoutMs)
{
    if (!Transact(text, timeoutMs, false))
        return false;
    int value = ReplyInt();
    // A caller that needs just the success of the command may pass NULL.
    if (out)
        *out = value;
    return true;
}

char* CPropertySet::GetReplyText(char* buf, UINT len, bool cut)
{
    if (buf == NULL || len == 0) {
        SetError(TSC_ERROR_INVALID_PARAMETER);
        return NULL;
    }
    memset(buf, 0, len);
    if (!cut) {
        // The uncut form copies bytes as received, zeros and separators included. A terminator is
        // certain only when len exceeds REPLY_LENGTH, so other callers must treat buf as a byte
        // block.
        memcpy(buf, m_reply, len < REPLY_LENGTH ? len : REPLY_LENGTH);
        return buf;
    }
    // Stops at a zero, a colon or a carriage return, so "250:1" gives "250". The limit of len - 1
    // leaves the last zero of the cleared buffer as terminator.
    for (UINT i = 0; i < REPLY_LENGTH && i < len - 1; ++i) {
        char c = m_reply[i];
        if (c == '\0' || c == ':' || c == '\r')
            break;
        buf[i] = c;
    }
    return buf;
}

int CPropertySet::ReplyInt()
{
    char text[REPLY_LENGTH + 1];
    GetReplyText(text, sizeof text, true);
    return ParseInt(text);
}

bool CPropertySet::Query(const char* templ, int digit, UINT timeoutMs)
{
    char text[EXPANSION_SIZE];
    // A query is the set command with "?" in place of the value, so one template serves both:
    // "I%0H%1" becomes "I0H?" for digit 0.
    Expand(text, templ, digit, "?");
    return Transact(text, timeoutMs, false);
}

/* ---- Typed sets and gets -------------------------------------------------------------------- */

bool CPropertySet::MayUseCache(const CProperty* property) const
{
    return property->IsCache() && m_bCacheEnable;
}

bool CPropertySet::AnswersFromCache(const CProperty* property) const
{
    // A side that is not live answers from the driver even with caching disabled, since its value
    // is kept nowhere else.
    return MayUseCache(property) || !property->IsLive();
}

bool CPropertySet::SendValue(CProperty* property, int digit, const char* value, bool raw)
{
    // A side without a command (none, or the empty template) lives in the driver only.
    const char* command = property->GetCommand();
    if (!property->IsLive() || command == NULL || command[0] == '\0')
        return true;
    char text[EXPANSION_SIZE];
    Expand(text, command, digit, value);
    return Transact(text, property->GetTimeout(), raw);
}

bool CPropertySet::StoreSet(CProperty* property, int digit, bool equal, const char* value,
                            double stored)
{
    // Equality alone is not enough to skip the command: when the cache may not be used, the device
    // could hold something else.
    if (MayUseCache(property) && equal)
        return true;
    if (!SendValue(property, digit, value, false))
        return false;
    // Stored after the send succeeded, so a refused command leaves the old value and a retry is
    // not taken for a repeat.
    property->SetValue(stored);
    return true;
}

bool CPropertySet::SetDoubleAt(CProperty* property, int digit, double v)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    // NaN or infinity would otherwise be stored as the value, while ToDac quietly turned it into a
    // code at a limit.
    if (!isfinite(v))
        return SetError(TSC_ERROR_OUT_OF_RANGE);
    // The device gets the rounded code, but the property keeps v itself; a later read from the
    // device replaces it with the value of the code. The temporary that holds the text lives until
    // StoreSet returns, so the pointer stays valid.
    return StoreSet(property, digit, fabs(property->GetValue() - v) < CProperty::kEpsilon,
                    NumberText(property->ToDac(v)).text, v);
}

bool CPropertySet::SetChoiceAt(CProperty* property, int digit, UINT v)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    // A choice is sent as its plain number, without range, offset or list conversion. A double
    // holds every UINT exactly, so storing it loses nothing.
    return StoreSet(property, digit, property->GetValueAsUInt() == v, NumberText(v).text, v);
}

bool CPropertySet::SetBoolAt(CProperty* property, int digit, BYTE v)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    // Reduced to 0 or 1 first, so that 5 equals a cached 1 and the device is sent "1".
    v = v ? 1 : 0;
    return StoreSet(property, digit, property->GetValueAsBool() == v, NumberText((int)v).text, v);
}

bool CPropertySet::SetText(CProperty* property, const char* text, bool raw)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    if (text == NULL)
        text = "";
    if (MayUseCache(property) &&
        strncmp(property->GetCachedText(), text, CProperty::kTextLength) == 0)
        return true;
    // Texts take no channel digit: the text itself fills %0.
    if (!SendValue(property, NO_DIGIT, text, raw))
        return false;
    property->SetCachedText(text);
    return true;
}

bool CPropertySet::RefreshValue(CProperty* property, int digit, const void* out,
                                void (*store)(CProperty* property, int code))
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    // The typed callers write to out themselves; it is passed here so that a NULL is refused
    // before a command is sent.
    if (out == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    if (AnswersFromCache(property))
        return true;
    if (!Query(property->GetCommand(), digit, property->GetTimeout()))
        return false;
    // The callback holds the one step that differs between doubles, choices and switches. The
    // decoded reply goes into the property, and the caller then reads it from there, just as it
    // does for a cached value. On failure both the property and out keep their contents.
    store(property, ReplyInt());
    return true;
}

bool CPropertySet::GetDoubleAt(CProperty* property, int digit, double* out)
{
    if (!RefreshValue(property, digit, out,
                      [](CProperty* p, int code) { p->SetValue(p->FromDac(code)); }))
        return false;
    *out = property->GetValue();
    return true;
}

bool CPropertySet::GetChoiceAt(CProperty* property, int digit, UINT* out)
{
    if (!RefreshValue(property, digit, out,
                      [](CProperty* p, int code) { p->SetValueFromUInt((UINT)code); }))
        return false;
    *out = property->GetValueAsUInt();
    return true;
}

bool CPropertySet::GetBoolAt(CProperty* property, int digit, BYTE* out)
{
    if (!RefreshValue(property, digit, out,
                      [](CProperty* p, int code) { p->SetValueFromBool(code != 0); }))
        return false;
    *out = property->GetValueAsBool();
    return true;
}

bool CPropertySet::GetText(CProperty* property, char* buf, UINT len, bool cut)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    if (buf == NULL || len == 0)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    // The cached path always terminates buf and ignores cut, which applies to fresh replies.
    if (AnswersFromCache(property)) {
        property->CopyCachedText(buf, len);
        return true;
    }
    if (!Query(property->GetCommand(), NO_DIGIT, property->GetTimeout()))
        return false;
    GetReplyText(buf, len, cut);
    // The cache takes at most 16 bytes of what the caller received.
    char cached[CProperty::kTextLength] = {};
    memcpy(cached, buf, len < sizeof cached ? len : sizeof cached);
    // The array may be full and unterminated; SetCachedText reads no more than its 16 bytes.
    property->SetCachedText(cached);
    return true;
}

// Each pair of overloads differs in the digit alone: the channel form fills %0 with the channel,
// the other passes NO_DIGIT and leaves %0 to the value.
bool CPropertySet::SetDouble(CProperty* p, int channel, double v) { return SetDoubleAt(p, channel, v); }
bool CPropertySet::SetDouble(CProperty* p, double v) { return SetDoubleAt(p, NO_DIGIT, v); }
bool CPropertySet::SetChoice(CProperty* p, int channel, UINT v) { return SetChoiceAt(p, channel, v); }
bool CPropertySet::SetChoice(CProperty* p, UINT v) { return SetChoiceAt(p, NO_DIGIT, v); }
bool CPropertySet::SetBool(CProperty* p, int channel, BYTE v) { return SetBoolAt(p, channel, v); }
bool CPropertySet::SetBool(CProperty* p, BYTE v) { return SetBoolAt(p, NO_DIGIT, v); }
bool CPropertySet::GetDouble(CProperty* p, int channel, double* out) { return GetDoubleAt(p, channel, out); }
bool CPropertySet::GetDouble(CProperty* p, double* out) { return GetDoubleAt(p, NO_DIGIT, out); }
bool CPropertySet::GetChoice(CProperty* p, int channel, UINT* out) { return GetChoiceAt(p, channel, out); }
bool CPropertySet::GetChoice(CProperty* p, UINT* out) { return GetChoiceAt(p, NO_DIGIT, out); }
bool CPropertySet::GetBool(CProperty* p, int channel, BYTE* out) { return GetBoolAt(p, channel, out); }
bool CPropertySet::GetBool(CProperty* p, BYTE* out) { return GetBoolAt(p, NO_DIGIT, out); }

/* ---- Actions, calibration and forcing --------------------------------------------------- */

bool CPropertySet::Trigger(CProperty* property, int digit)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    char text[EXPANSION_SIZE];
    // The digit takes the place of the value, so it fills %0 of the template. Neither the cache
    // nor the live flag is asked: an action has to run each time it is called.
    Expand(text, property->GetCommand(), NO_DIGIT, NumberText(digit).text);
    if (!Transact(text, property->GetTimeout(), false))
        return false;
    char reply[REPLY_LENGTH + 1];
    GetReplyText(reply, sizeof reply, true);
    // An empty reply counts as success, and so does "1"; "0" or text without a number is a failed
    // action.
    if (reply[0] != '\0' && ParseInt(reply) != 1)
        return SetError(TSC_ERROR_TRIGGER_FAILED);
    return true;
}

bool CPropertySet::ReadCalibration(CProperty* property, int channel, char letter)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    char templ[EXPANSION_SIZE];
    const char* query = letter == 'K' ? property->GetScaleQuery(templ, sizeof templ)
                                      : property->GetOffsetQuery(templ, sizeof templ);
    // The query is NULL when the property has no command, when its template has no '%', or when
    // the result would not fit.
    if (query == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    // Goes to Query directly, past the cache and live flags, so calibration is read even for a
    // side that is not live.
    if (!Query(query, channel, property->GetTimeout()))
        return false;
    char reply[REPLY_LENGTH + 1];
    GetReplyText(reply, sizeof reply, true);
    // A calibration the converter cannot hold would turn every later value into a wrong code:
    // it is refused and the one in force kept.
    if (letter == 'K') {
        double scale = strtod(reply, NULL);
        // Written as a negated condition so that NaN is refused too. A reply without a number
        // parses as 0 and fails the same test.
        if (!(isfinite(scale) && scale > 0.0))
            return SetError(TSC_ERROR_OUT_OF_RANGE);
        property->SetScale(scale);
    } else {
        long offset = strtol(reply, NULL, 10);
        // Checked as a long, before the cast to int. The new offset affects later conversions; the
        // value already stored is not recomputed.
        if (!IsPlausibleOffset(property, offset))
            return SetError(TSC_ERROR_OUT_OF_RANGE);
        property->SetDacOffset((int)offset);
    }
    return true;
}

bool CPropertySet::ReadScale(CProperty* property, int channel)
{
    return ReadCalibration(property, channel, 'K');
}

bool CPropertySet::ReadDacOffset(CProperty* property, int channel)
{
    return ReadCalibration(property, channel, 'N');
}

bool CPropertySet::ForceRead(CProperty* property, int channel)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    // With the cache flag off and the live flag on, GetDoubleAt cannot answer from the driver. The
    // result that matters is the value it stores in the property; the local copy is dropped.
    ForcedExchange forced(property);
    double value;
    return GetDoubleAt(property, channel, &value);
}

bool CPropertySet::ForceWriteAt(CProperty* property, int digit)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    // Each case below sets the property to the value it already has, which StoreSet would skip as
    // equal if the cache flag were still on.
    ForcedExchange forced(property);
    switch (property->GetType()) {
    case TSC_PROPTYPE_BOOL:
        return SetBoolAt(property, digit, property->GetValueAsBool());
    case TSC_PROPTYPE_DOUBLE:
        return SetDoubleAt(property, digit, property->GetValue());
    case TSC_PROPTYPE_ENUM:
        return SetChoiceAt(property, digit, property->GetValueAsUInt());
    default:
        return SetError(TSC_ERROR_INVALID_PARAMETER);   // actions and texts carry no value
    }
}

bool CPropertySet::SetLiveAt(CProperty* property, int digit, bool on)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    // Switching off sends 0 but remembers the level: with 2.5 stored, off sends the code of 0 and
    // GetValue still gives 2.5 afterwards, and on sends 2.5 again.
    double kept = property->GetValue();
    bool wasLive = property->IsLive();
    property->SetLiveFlag(true);
    if (!on)
        property->SetValue(0.0);
    bool ok = ForceWriteAt(property, digit);
    // Put back on failure as well, since the 0 was needed just for the command.
    property->SetValue(kept);
    // A refused switch leaves the amplifier as it was, and so the flag.
    property->SetLiveFlag(ok ? on : wasLive);
    return ok;
}

bool CPropertySet::ForceWrite(CProperty* p, int channel) { return ForceWriteAt(p, channel); }
bool CPropertySet::ForceWrite(CProperty* p) { return ForceWriteAt(p, NO_DIGIT); }
bool CPropertySet::SetLive(CProperty* p, int channel, bool on) { return SetLiveAt(p, channel, on); }
bool CPropertySet::SetLive(CProperty* p, bool on) { return SetLiveAt(p, NO_DIGIT, on); }

bool CPropertySet::SetSwitchWithLevel(CProperty* enable, CProperty* level, int channel, bool on)
{
    if (enable == NULL || level == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    // Saved before SetBool overwrites it. The level is switched even when the enable command
    // failed, and the result is true only if both succeeded.
    const double wasOn = enable->GetValue();
    const bool ok = SetBool(enable, channel, on ? 1 : 0);
    if (!SetLive(level, channel, on)) {
        // If the switch had changed, the old value makes a retry differ from the stored one, so
        // the cache does not swallow the command.
        enable->SetValue(wasOn);
        return false;
    }
    return ok;
}

bool CPropertySet::GetValueTable(CProperty* property, double* values, UINT* count, bool reciprocal)
{
    if (property == NULL)
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    const double* list = property->GetValueList();
    int n = list && property->GetValueCount() > 0 ? property->GetValueCount() : 0;
    // A first call with values NULL gives the number of entries; the second fills an array that
    // must have room for that many. The second call neither reads nor writes count.
    if (values == NULL) {
        if (count == NULL)
            return SetError(TSC_ERROR_INVALID_PARAMETER);
        *count = (UINT)n;
        return true;
    }
    for (int i = 0; i < n; ++i) {
        if (!reciprocal) {
            // Reciprocal mode turns 0.5 into 2. An entry below kEpsilon, negative ones included,
            // ends the call with an error, and the entries before it have already been written.
            values[i] = list[i];
        } else if (list[i] < CProperty::kEpsilon) {
            return SetError(TSC_ERROR_OUT_OF_RANGE);
        } else {
            values[i] = 1.0 / list[i];
        }
    }
    return true;
}
