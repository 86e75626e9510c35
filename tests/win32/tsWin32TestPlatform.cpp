#include "tsWin32TestPlatform.h"

// The program's own set of services, with the two that would reach the
// user swapped for recorders.
TTestPlatform::TTestPlatform()
    : Windows("win32_tests"), Platform(Windows.Platform()), EventLoop(*Platform.EventLoop),
      Clipboard(*Platform.Clipboard) {
    Platform.MessageBox = &MessageBox;
    Platform.ProcessStarter = &ProcessStarter;
}
