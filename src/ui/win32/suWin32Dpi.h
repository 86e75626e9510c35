#pragma once

#include <windows.h>

// The screen's scale as the running Windows knows it. The functions that tell
// a window's own scale came after the oldest Windows the programs run on, so
// they are looked up when first needed, never imported: where one is missing
// the system's scale (the screen's logical pixels an inch) stands in.
int SystemDpi();
int WindowDpi(HWND window);
// The scale of the monitor the window is on, where the system tells it
// (Windows 8.1 and later); else 0.
int MonitorDpi(HWND window);
// The frame around a client area for a window of those styles at that scale.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);
