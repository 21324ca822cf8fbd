// Code of the test modules: nothing but a module for resources to live in.
#include <windows.h>

extern "C" __declspec(dllexport) int TextResModuleMarker()
{
    return 1;
}
