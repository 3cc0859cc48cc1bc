// The DLL's entry routine. The module globals are built and destroyed by
// the C++ runtime at load and unload; the entry routine itself does nothing
// and always reports success.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
