#pragma once

#include "platform/suWindowSystem.h"

// Finds the host's main window, the first top-level window whose title begins
// with "Quelmar V5", and inside it the control panel's scroll bar, the first
// descendant of class "TScrollBar". Returns the scroll bar or kNoWindow (also
// when the host has none); hostWindow receives the main window or kNoWindow.
TWindowHandle FindHostWindow(IWindowSystem& windows, TWindowHandle& hostWindow);
