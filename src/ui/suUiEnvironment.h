#pragma once

#include <functional>
#include <map>
#include <memory>

#include "ui/suControl.h"

class IFormWindow;
class TLabel;
class TOpenDialog;
class TSaveDialog;

// The control layer's process-wide services: what makes a form's window (none:
// headless), the screen's size, a hook that works a modal form in a headless
// test, what measures an auto-sized label (none: six pixels a character), and
// the backend's pointer shape for each program cursor id (an HCURSOR on
// Windows), and what shows a file-open or file-save dialog (the system's on
// Windows, a test's stand-in headless; none: every dialog is cancelled), and
// the screen's scale. Exactly one is
// current: the one the innermost TScopedUiEnvironment installed, else a
// headless default that cannot be changed.
struct TUiEnvironment {
    using TWindowFactory = std::function<std::unique_ptr<IFormWindow>(TForm&)>;
    using TModalHook = std::function<void(TForm&)>;
    using TLabelMeasure = std::function<TPoint(const TLabel&)>;
    using TOpenDialogHook = std::function<bool(TOpenDialog&)>;
    using TSaveDialogHook = std::function<bool(TSaveDialog&)>;

    TWindowFactory WindowFactory;
    TPoint ScreenSize{1280, 1024};
    TModalHook ModalHook;
    TLabelMeasure MeasureLabel;
    std::map<int, void*> Cursors;
    // The screen's dots per inch; forms are designed at 96 and their windows
    // are scaled from that. ScreenSize is in those 96-dpi units.
    int Dpi = 96;
    TOpenDialogHook OpenDialogHook;
    TSaveDialogHook SaveDialogHook;

    static const TUiEnvironment& Current();
};

// Installs its own copy of an environment as the current one for its lifetime
// and puts the previous one back when it goes; scopes nest. The installed copy
// is changed through this object (`scope->ScreenSize = ...`).
class TScopedUiEnvironment {
public:
    explicit TScopedUiEnvironment(TUiEnvironment environment = {});
    ~TScopedUiEnvironment();
    TScopedUiEnvironment(const TScopedUiEnvironment&) = delete;
    TScopedUiEnvironment& operator=(const TScopedUiEnvironment&) = delete;

    TUiEnvironment& Environment() { return m_environment; }
    TUiEnvironment* operator->() { return &m_environment; }

private:
    TUiEnvironment m_environment;
    const TUiEnvironment* m_previous;
};
