// The host stand-in: offers the host program's side of the plugin contract
// (main window title, control panel scroll bar, DDE image server, frames
// through the clipboard) over a bundled sample or a folder of BMP frames.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "hsCommandLine.h"
#include "hsHostModel.h"
#include "hsHostWindow.h"
#include "hsSampleAnimation.h"
#include "platform/win32/suWin32Clipboard.h"
#include "platform/win32/suWin32ScopedHandles.h"

namespace {

constexpr char kPreferencesKey[] = "Software\\Tarnwick\\Quelmar\\Preferences";

void Fail(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), "hostsim", MB_OK | MB_ICONERROR);
}

// With no preferences given, the registry is left untouched and this counts as success.
bool WritePreferences(const THostSimSettings& settings) {
    if (settings.Preferences.empty())
        return true;
    HKEY raw = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kPreferencesKey, 0, nullptr, 0, KEY_WRITE, nullptr, &raw,
                        nullptr) != ERROR_SUCCESS)
        return false;
    TRegKey key(raw);
    for (const auto& value : settings.Preferences) {
        // The size counts the terminating NUL so the stored REG_SZ is complete. The loop stops at
        // the first value that fails, so any values written before it stay in the registry.
        if (RegSetValueExA(key.Get(), value.first.c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(value.second.c_str()),
                           static_cast<DWORD>(value.second.size() + 1)) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    THostSimSettings settings;
    std::string error;
    // Help is checked before parsing, so "--help" or "-h" anywhere shows the usage even beside
    // arguments the parser would reject.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            MessageBoxA(nullptr, kHostSimUsage, "hostsim", MB_OK | MB_ICONINFORMATION);
            return 0;
        }
    }
    if (!ParseHostSimArguments(std::vector<std::string>(argv + 1, argv + argc), settings, error)) {
        Fail(error + "\n\n" + kHostSimUsage);
        // Bad arguments end with exit code 2, and every other failure with 1.
        return 2;
    }
    // Preferences are written before the window exists, so they are in place before any client can
    // find the host by its title.
    if (!WritePreferences(settings)) {
        Fail("cannot write the registry preferences");
        return 1;
    }

    TWin32Clipboard clipboard;
    THostModel model(settings.Host, clipboard);
    // A frame folder takes precedence over either sample.
    if (!settings.FrameFolder.empty()) {
        if (!LoadFrameFolder(model, settings.FrameFolder, error)) {
            Fail(error);
            return 1;
        }
    } else if (settings.Sample == THostSample::OwnPalettes) {
        AddOwnPaletteSample(model);
    } else {
        AddSharedPaletteSample(model, settings.SampleFrames, settings.SampleWidth, settings.SampleHeight);
    }
    // The model's current frame stays a valid one even when the panel is
    // told to show another position (such as 0).
    if (!model.SetCurrentFrame(settings.Host.ScrollPosition))
        model.SetCurrentFrame(1);

    // The window is given the requested position rather than the model's corrected frame, so the
    // panel can read 0 while the model keeps a valid frame.
    THostWindow window(model, settings.Host.ScrollPosition, settings.DrawAtOnce);
    if (!window.Create(settings.Host.Title, !settings.Hidden)) {
        Fail("cannot start the image server");
        return 1;
    }
    std::unique_ptr<TClipboardOpening> held;
    // The clipboard stays opened by the window until main returns.
    if (settings.Host.HoldClipboard)
        held = std::make_unique<TClipboardOpening>(window.Handle());
    MSG message;
    // GetMessageA returns 0 on WM_QUIT, which the window posts when it is destroyed, and -1 on
    // error; both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    model.DumpFinalFrame();
    return 0;
}
