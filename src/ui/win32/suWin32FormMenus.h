#pragma once

#include <windows.h>

#include "ui/suControl.h"

class TPopupMenu;

// Shows a pop-up menu for the window at a screen point and clicks the item
// picked, if any.
void ShowPopupMenu(HWND window, TPopupMenu& popup, TPoint screen);
