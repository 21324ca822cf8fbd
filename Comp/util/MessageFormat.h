#pragma once
// Positional message formatting: a template with placeholders %0 to %9 is filled with texts.
//
// The template and every argument are one pointer-sized value (UINT_PTR): 1..0xFFFF is a string
// id loaded from the module (NULL module: the program's executable), a larger value points to a
// text, and 0 stands for no text. Numbers are passed as texts. In the template "%%" gives "%",
// "%" before any other character is dropped, and an argument without text ends the output.
// Every form writes at most outSize - 1 characters into out and always terminates it.
#include <windows.h>
#include <stdarg.h>

#include <type_traits>

const int TSU_FORMAT_ARG_COUNT = 10;

char* TSU_FormatArgsArrayFromModule(HMODULE module, char* out, int outSize, UINT_PTR templ,
                                    const UINT_PTR args[TSU_FORMAT_ARG_COUNT]);
char* TSU_FormatArgsArray(char* out, int outSize, UINT_PTR templ,
                          const UINT_PTR args[TSU_FORMAT_ARG_COUNT]);

// The argument list holds UINT_PTR values (a string id cast to UINT_PTR, or a text pointer);
// exactly as many are read as the template's highest placeholder asks for.
char* TSU_FormatArgsVFromModule(HMODULE module, char* out, int outSize, UINT_PTR templ,
                                va_list args);
char* TSU_FormatArgsV(char* out, int outSize, UINT_PTR templ, va_list args);

// The highest n of a placeholder %n in the template, or -1 when there is none.
int TSU_GetHighestArgIndex(const char* templ);

namespace tsu_detail {
// Each argument becomes one pointer-sized value, whatever width the caller's expression has,
// so a plain int string id cannot leave garbage in the upper half on x86_64.
template <class T>
inline UINT_PTR FormatArg(T value)
{
    static_assert(std::is_integral<T>::value || std::is_pointer<T>::value ||
                      std::is_null_pointer<T>::value,
                  "pass a string id or a text pointer");
    if constexpr (std::is_pointer<T>::value)
        return reinterpret_cast<UINT_PTR>(value);
    else if constexpr (std::is_null_pointer<T>::value)
        return 0;
    else
        return static_cast<UINT_PTR>(value);
}
}  // namespace tsu_detail

// Variadic forms: the template and up to ten arguments, %0 being the first, each a string id
// or a text pointer.
template <class Template, class... Args>
inline char* TSU_FormatArgsFromModule(HMODULE module, char* out, int outSize, Template templ,
                                      Args... args)
{
    static_assert(sizeof...(Args) <= TSU_FORMAT_ARG_COUNT, "at most ten arguments");
    const UINT_PTR values[TSU_FORMAT_ARG_COUNT] = {tsu_detail::FormatArg(args)...};
    return TSU_FormatArgsArrayFromModule(module, out, outSize, tsu_detail::FormatArg(templ),
                                         values);
}

template <class Template, class... Args>
inline char* TSU_FormatArgs(char* out, int outSize, Template templ, Args... args)
{
    return TSU_FormatArgsFromModule(NULL, out, outSize, templ, args...);
}

// Comma-separated lists of numbers, names and ranges ("1, 3..5, all").
// TSU_ParseIndexList reads the trimmed items case-insensitively: a name of the table gives its
// value, a decimal number gives the number minus base, a range a..b of either (in either
// direction) gives every value from a to b. It stores at most outCount values in order (none
// when out is NULL) and returns how many the list holds, or 0 when an item is empty, begins or
// ends with "..", or is neither a name nor a number.
int TSU_ParseIndexList(const char* text, int* out, int outCount, int base, const char** names,
                       const int* nameValues, int nameCount);
// Writes the values plus base joined by ", ", runs of consecutive values as "first..last";
// FALSE when the text does not fit (out then holds what fit).
BOOL TSU_FormatIndexList(const int* values, int count, int base, char* out, int size);
