// The program entry point: compiled into each program that links the framework.
#include "WinApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    return FwRunApplication(instance, commandLine, showCommand);
}
