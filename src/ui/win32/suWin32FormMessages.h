#pragma once

#include <windows.h>

class TWin32Peer;

// The window classes of our own: the form, the panels that hold controls, and
// the graphic windows that draw themselves and report the mouse.
constexpr char kFormWindowClass[] = "KromixForm";
constexpr char kPanelWindowClass[] = "KromixPanel";
constexpr char kGraphicWindowClass[] = "KromixGraphic";

void RegisterFormWindowClasses();

// Ties a window to the peer its messages are for (nullptr unties it).
void BindPeer(HWND window, TWin32Peer* peer);

// Routes a common control's own keys, focus, pointer and context menu
// through the form, and stops doing so.
void SubclassControl(HWND window, TWin32Peer& peer);
void UnsubclassControl(HWND window);
