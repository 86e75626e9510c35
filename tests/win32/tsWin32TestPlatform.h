#pragma once

// First, so that the Windows MessageBox macro is gone before any platform
// header declares a member of that name.
#include "platform/win32/suWin32ScopedHandles.h"

#include "platform/fake/suFakeMessageBox.h"
#include "platform/fake/suFakeProcessStarter.h"
#include "platform/suPlatform.h"
#include "platform/win32/suWin32Platform.h"

// The program's Windows services with a recording message box and process
// starter in Platform, so tests see what would be shown or started.
// EventLoop and Clipboard are the real ones, whatever a test puts in
// Platform later.
struct TTestPlatform {
    TTestPlatform();
    TTestPlatform(const TTestPlatform&) = delete;
    TTestPlatform& operator=(const TTestPlatform&) = delete;

    TWin32Platform Windows;
    TFakeMessageBox MessageBox;
    TFakeProcessStarter ProcessStarter;
    TPlatform Platform;
    IEventLoop& EventLoop;
    IClipboard& Clipboard;
};
