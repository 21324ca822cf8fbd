/*
 * ParseScriptFields keeps the fields in script order, duplicates included; ScriptField then finds
 * the first with a given key, ScriptNumber turns a value into an integer, and HexText writes bytes
 * as lower-case hex.
 */
#pragma once
// The script form that the simulated devices share: a verb, then "key=value" fields separated
// by ';'. Errors are thrown as std::runtime_error with the reason.
#include <windows.h>

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> ScriptFields;

inline ScriptFields ParseScriptFields(const std::string& text)
{
    ScriptFields fields;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find(';', begin);
        if (end == std::string::npos)
            end = text.size();
        std::string field = text.substr(begin, end - begin);
        // Only the first '=' splits: "a=b=c" gives the key "a" and the value "b=c".
        size_t equals = field.find('=');
        if (equals == std::string::npos)
            throw std::runtime_error("field without '=': " + field);
        fields.emplace_back(field.substr(0, equals), field.substr(equals + 1));
        // One ';' at the end is fine, but "a=1;;b=2" throws, as its empty field has no '='.
        begin = end + 1;
    }
    return fields;
}

inline long long ScriptNumber(const std::string& key, const std::string& value)
{
    char* end = NULL;
    // Base 0 reads "0x10" as 16 and "010" as 8; a value out of range is clamped, not refused.
    long long number = strtoll(value.c_str(), &end, 0);
    if (value.empty() || *end != '\0')
        throw std::runtime_error(key + " is not a number: " + value);
    return number;
}

// The result points into fields and holds only while they are unchanged.
inline const std::string* ScriptField(const ScriptFields& fields, const char* key)
{
    for (const auto& field : fields) {
        if (field.first == key)
            return &field.second;
    }
    return NULL;
}

inline std::string HexText(const BYTE* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}
