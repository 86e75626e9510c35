#include "ui/win32/suWin32ApplicationWindow.h"

namespace {

constexpr char kApplicationWindowClass[] = "KromixApplication";
constexpr UINT kActivateMainForm = WM_APP + 1;

HWND g_current = nullptr;

struct TOwnedSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindOwned(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<TOwnedSearch*>(param);
    if (GetWindow(hwnd, GW_OWNER) != search->owner || !IsWindowVisible(hwnd))
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// The main form: the owned window that was active last, else (none of them
// was active yet) the first visible one; none when it owns none.
HWND MainFormOf(HWND application) {
    const HWND popup = GetLastActivePopup(application);
    if (popup != application && IsWindow(popup))
        return popup;
    TOwnedSearch search{application, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ACTIVATE:
        // Activation is handed on once this message is done with, not inside
        // it, where another activation would nest.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            PostMessageA(hwnd, kActivateMainForm, 0, 0);
        return 0;
    case kActivateMainForm:
        // While a modal dialog of the main form is open, the dialog is what
        // takes the activation.
        if (const HWND form = MainFormOf(hwnd)) {
            const HWND target = GetLastActivePopup(form);
            if (IsWindowVisible(target) && IsWindowEnabled(target))
                SetActiveWindow(target);
        }
        return 0;
    case WM_CLOSE:
        if (const HWND form = MainFormOf(hwnd))
            PostMessageA(form, WM_CLOSE, 0, 0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void RegisterApplicationClass(HINSTANCE instance) {
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ApplicationProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1)); // the program's icon, where it has one
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kApplicationWindowClass;
    RegisterClassExA(&wc);
}

} // namespace

// At the screen's centre, so a system that draws something for a window of no
// size draws it out of the way of the host's corner.
TWin32ApplicationWindow::TWin32ApplicationWindow(const std::string& title) : m_previous(g_current) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterApplicationClass(instance);
    m_window.Reset(CreateWindowExA(0, kApplicationWindowClass, title.c_str(),
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                                   GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                   nullptr, nullptr, instance, nullptr));
    if (m_window.Get())
        g_current = m_window.Get();
}

// Without taking the activation, so the main form shown after it is the
// active window.
void TWin32ApplicationWindow::Show() {
    if (m_window.Get())
        ShowWindow(m_window.Get(), SW_SHOWNOACTIVATE);
}

TWin32ApplicationWindow::~TWin32ApplicationWindow() {
    if (g_current == m_window.Get())
        g_current = m_previous;
}

HWND TWin32ApplicationWindow::Current() {
    return g_current;
}
