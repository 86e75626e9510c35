// A program that calls a screen-scale function of later Windows directly, so
// that it imports it from USER32 by name; linked statically, so that this is
// the only thing the import check can hold against it.

#ifndef WINVER
#define WINVER 0x0A00
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#include <windows.h>

int main() {
    return static_cast<int>(GetDpiForWindow(GetDesktopWindow()) == 0);
}
