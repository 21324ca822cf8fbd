#pragma once
// Owners of a memory DC and of a GDI object, for the drawing code that makes its own.
#include <windows.h>

#include <memory>
#include <type_traits>

struct DCDelete {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct GdiObjectDelete {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using MemoryDC = std::unique_ptr<std::remove_pointer<HDC>::type, DCDelete>;
using OwnedBitmap = std::unique_ptr<std::remove_pointer<HBITMAP>::type, GdiObjectDelete>;
using OwnedGdiObject = std::unique_ptr<std::remove_pointer<HGDIOBJ>::type, GdiObjectDelete>;
