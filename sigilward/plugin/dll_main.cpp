// The Windows library's entry routine: the plug-in sets nothing up here, so every
// notification succeeds.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) { return TRUE; }
