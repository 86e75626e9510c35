// A small helper of the end-to-end run: it reads another program's windows the
// way a screen reader would and writes the host stand-in's bundled frames to
// files, so that the driving script can find where to point the mouse and what
// the frame looked like before the plugin touched it.
//
//   e2eWindowProbe window TEXT           the first visible top-level window of
//                                        some size whose title contains TEXT: its
//                                        client area and
//                                        every descendant (one line each, tab
//                                        separated, screen coordinates); exit 1
//                                        when there is none
//   e2eWindowProbe sample FRAMES N FILE  frame N of the shared-palette sample of
//                                        FRAMES frames, as an 8-bit .bmp file
//   e2eWindowProbe adjust R G B H S BR C the colour R G B as the contrast tab
//                                        shows it, selected, with the offsets
//                                        H S BR C: one line "R G B"
//   e2eWindowProbe close TEXT            asks that window to close (WM_CLOSE), as
//                                        its close box would; exit 1 when there is
//                                        none
//   e2eWindowProbe hold-clipboard MS     opens the clipboard with a window of its
//                                        own, says "held", keeps it open MS
//                                        milliseconds, then closes it; exit 1 when
//                                        it cannot open it
//   e2eWindowProbe menus                 every menu on the screen, the innermost
//                                        first: one line "menu L T W H TOP BOTTOM",
//                                        TOP and BOTTOM the rows painted in the
//                                        highlight colour (-1 -1 when no item is)
//   e2eWindowProbe ramp-oklab R G B R G B COUNT
//                                        the palette's OKLab ramp of COUNT
//                                        entries between the two colours: one
//                                        line "R G B" an entry
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "editor/suPaletteEditDisplay.h"
#include "hsHostModel.h"
#include "hsSampleAnimation.h"
#include "palette/apRGBPalette.h"
#include "platform/fake/suFakeClipboard.h"

namespace {

struct TFind {
    std::string text;
    HWND found = nullptr;
};

// A window of no size is nothing a user sees: the plugin's taskbar entry
// carries the title its message boxes carry, and must not be taken for one.
BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM param) {
    auto* find = reinterpret_cast<TFind*>(param);
    char title[256] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    const bool sized = outer.right > outer.left && outer.bottom > outer.top;
    if (IsWindowVisible(hwnd) && sized && std::string(title).find(find->text) != std::string::npos) {
        find->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// A window that is still being set up (or one that hangs) must not hold the
// probe: every question gets a few seconds, else counts as unanswered (0).
LRESULT Ask(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(hwnd, message, wParam, lParam, SMTO_ABORTIFHUNG, 3000, &result))
        return 0;
    return static_cast<LRESULT>(result);
}

std::string Text(HWND hwnd) {
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    std::string clean(text);
    for (char& c : clean)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return clean;
}

// A tab's rectangle lives in the other process: the message writes it into a
// block borrowed there, which is then read back.
void PrintTabs(HWND tabs) {
    DWORD processId = 0;
    GetWindowThreadProcessId(tabs, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return;
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    const int count = static_cast<int>(Ask(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; remote && i < count; ++i) {
        RECT rect{};
        SIZE_T read = 0;
        if (!Ask(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote)) ||
            !ReadProcessMemory(process, remote, &rect, sizeof rect, &read))
            continue;
        MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        std::printf("tab\t%d\t%ld\t%ld\t%ld\t%ld\n", i, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top);
    }
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
}

// The text comes back through a buffer the system sizes on the list's side.
// Asked across processes with the narrow message, Wine hands back the wide
// text unconverted, so the wide message is asked and converted here.
void PrintListItems(HWND list) {
    const int count = static_cast<int>(Ask(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::vector<wchar_t> wide(4096, L'\0');
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide.data()),
                            SMTO_ABORTIFHUNG, 3000, &ignored);
        wide.back() = L'\0';
        char text[4096] = {};
        WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, text, sizeof text - 1, nullptr, nullptr);
        std::printf("item\t%d\t%s\n", i, text);
    }
    std::printf("selected\t%d\n", static_cast<int>(Ask(list, LB_GETCURSEL, 0, 0)));
}

// A bar's range and position tell the script which bar it is and where its
// thumb lies; the line follows the bar's own "child" line.
void PrintScrollBar(HWND bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    if (GetScrollInfo(bar, SB_CTL, &info))
        std::printf("scroll\t%d\t%d\t%d\n", info.nPos, info.nMin, info.nMax);
}

// Across processes GetWindowText reads only the title the system keeps, which
// an edit field does not update as the user types: its text is asked for.
std::string EditText(HWND edit) {
    std::vector<wchar_t> wide(512, L'\0');
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(edit, WM_GETTEXT, wide.size() - 1, reinterpret_cast<LPARAM>(wide.data()),
                        SMTO_ABORTIFHUNG, 3000, &ignored);
    char text[512] = {};
    WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, text, sizeof text - 1, nullptr, nullptr);
    std::string clean(text);
    for (char& c : clean)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return clean;
}

BOOL CALLBACK PrintChild(HWND hwnd, LPARAM) {
    char cls[128] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    const std::string name(cls);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    const bool edit = name == "Edit" || name == "EDIT";
    std::printf("child\t%s\t%ld\t%ld\t%ld\t%ld\t%d\t%s\n", cls, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, IsWindowVisible(hwnd) ? 1 : 0,
                (edit ? EditText(hwnd) : Text(hwnd)).c_str());
    if (name == WC_TABCONTROLA)
        PrintTabs(hwnd);
    else if (name == "ListBox" || name == "LISTBOX")
        PrintListItems(hwnd);
    else if (name == "Button" || name == "BUTTON")
        std::printf("check\t%s\t%d\n", Text(hwnd).c_str(), static_cast<int>(Ask(hwnd, BM_GETCHECK, 0, 0)));
    else if (name == "ScrollBar" || name == "SCROLLBAR")
        PrintScrollBar(hwnd);
    return TRUE;
}

HWND FindWindowWith(const std::string& text) {
    TFind find{text};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

int ProbeWindow(const std::string& text) {
    const HWND found = FindWindowWith(text);
    if (!found)
        return 1;
    RECT client{};
    GetClientRect(found, &client);
    POINT origin{0, 0};
    ClientToScreen(found, &origin);
    RECT outer{};
    GetWindowRect(found, &outer);
    std::printf("window\t%ld\t%ld\t%ld\t%ld\t%s\n", outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top, Text(found).c_str());
    std::printf("client\t%ld\t%ld\t%ld\t%ld\n", origin.x, origin.y, client.right, client.bottom);
    EnumChildWindows(found, PrintChild, 0);
    return 0;
}

int CloseWindow(const std::string& text) {
    const HWND window = FindWindowWith(text);
    return window != nullptr && PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

// Another program in the middle of its own clipboard work: while it holds the
// clipboard open, everyone else's OpenClipboard fails. The line "held" tells
// the driver when that starts.
int HoldClipboard(int milliseconds) {
    const HWND window = CreateWindowA("STATIC", "clipboard holder", 0, 0, 0, 0, 0, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr || !OpenClipboard(window)) {
        std::fprintf(stderr, "cannot open the clipboard (error %lu)\n", GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(milliseconds));
    CloseClipboard();
    DestroyWindow(window);
    return 0;
}

// An open menu is a top-level window of the system's menu class, stacked above
// the menu it came from. Which item is highlighted is read off the screen, in
// a column inside the menu's frame, so that a driver can tell that a key took.
BOOL CALLBACK CollectMenu(HWND hwnd, LPARAM param) {
    char cls[32] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (IsWindowVisible(hwnd) && std::string(cls) == "#32768")
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

std::pair<int, int> HighlightedRows(const RECT& rect) {
    const int height = rect.bottom - rect.top;
    const int x = rect.left + 4;
    HDC screen = GetDC(nullptr);
    const COLORREF marks[] = {GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_MENUHILIGHT)};
    int top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const COLORREF pixel = GetPixel(screen, x, rect.top + y);
        if (pixel == marks[0] || pixel == marks[1]) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    ReleaseDC(nullptr, screen);
    return {top, bottom};
}

int PrintMenus() {
    std::vector<HWND> menus;
    EnumWindows(CollectMenu, reinterpret_cast<LPARAM>(&menus));
    for (HWND menu : menus) {
        RECT rect{};
        GetWindowRect(menu, &rect);
        const auto rows = HighlightedRows(rect);
        std::printf("menu\t%ld\t%ld\t%ld\t%ld\t%d\t%d\n", rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, rows.first, rows.second);
    }
    return 0;
}

// The same bytes the host stand-in dumps for a received frame: a file header,
// then the clipboard's device-independent bitmap block.
int WriteSampleFrame(int frames, int number, const std::string& path) {
    TFakeClipboard clipboard;
    THostModel model(THostOptions{}, clipboard);
    AddSharedPaletteSample(model, frames);
    if (number < 1 || number > model.FrameCount())
        return 1;
    const std::vector<uint8_t> file = BmpFileOf(model.Frame(number));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return out ? 0 : 1;
}

// The grid display's own adjustment of one selected colour, so that the script
// expects exactly what the contrast tab computes for the offsets it set.
int PrintAdjusted(const std::vector<int>& v) {
    TPaletteEditDisplay display;
    std::vector<uint8_t> entries(4 * kPaletteEntries, 0);
    for (int c = 0; c < 3; ++c)
        entries[static_cast<size_t>(c)] = static_cast<uint8_t>(v[static_cast<size_t>(c)]);
    display.SetPalette(entries.data());
    display.SetSelected(true, 0);
    display.HueOffset = v[3];
    display.SaturationOffset = v[4];
    display.BrightnessOffset = v[5];
    display.ContrastOffset = v[6];
    display.ApplyHSBC();
    int r = 0, g = 0, b = 0;
    display.ShownPalette.GetRGB(0, r, g, b);
    std::printf("%d %d %d\n", r, g, b);
    return 0;
}

// The palette's own OKLab ramp between two colours over `count` entries at
// full depth, one "R G B" line an entry, so that the script expects exactly
// what "Ramp OKLab" gives.
int PrintOklabRamp(const std::vector<int>& v) {
    const int count = v[6];
    if (count < 2 || count > kPaletteEntries)
        return 1;
    TRGBPalette palette;
    palette.SetRGB(0, v[0], v[1], v[2]);
    palette.SetRGB(count - 1, v[3], v[4], v[5]);
    palette.RampOklab(0, count);
    for (int i = 0; i < count; ++i) {
        int r = 0, g = 0, b = 0;
        palette.GetRGB(i, r, g, b);
        std::printf("%d %d %d\n", r, g, b);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "window")
        return ProbeWindow(args[1]);
    if (args.size() == 4 && args[0] == "sample")
        return WriteSampleFrame(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()), args[3]);
    if (args.size() == 2 && args[0] == "close")
        return CloseWindow(args[1]);
    if (args.size() == 1 && args[0] == "menus")
        return PrintMenus();
    if (args.size() == 2 && args[0] == "hold-clipboard")
        return HoldClipboard(std::atoi(args[1].c_str()));
    if (args.size() == 8 && args[0] == "adjust") {
        std::vector<int> values;
        for (size_t i = 1; i < args.size(); ++i)
            values.push_back(std::atoi(args[i].c_str()));
        return PrintAdjusted(values);
    }
    if (args.size() == 8 && args[0] == "ramp-oklab") {
        std::vector<int> values;
        for (size_t i = 1; i < args.size(); ++i)
            values.push_back(std::atoi(args[i].c_str()));
        return PrintOklabRamp(values);
    }
    std::fprintf(
        stderr,
        "usage: e2eWindowProbe window TEXT | sample FRAMES N FILE | adjust R G B H S BR C | close TEXT |"
        " menus | hold-clipboard MS | ramp-oklab R G B R G B COUNT\n");
    return 2;
}
