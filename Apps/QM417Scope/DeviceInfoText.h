#pragma once
// A text field of a device record: the record's texts fill their fields without a terminator
// when they are long.
#include <string.h>

#include <string>

template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}
