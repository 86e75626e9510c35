#include "hsHostWindow.h"

#include <algorithm>
#include <vector>

#include "host/suDibCodec.h"

namespace {
constexpr char kWindowClass[] = "kxHostSimWindow";
constexpr char kPanelClass[] = "kxHostSimPanel";
constexpr char kScrollBarClass[] = "TScrollBar";
constexpr int kPanelHeight = 44;
constexpr int kSwatch = 14;
constexpr int kMargin = 8;
constexpr int kExitButtonId = 100;
constexpr UINT_PTR kRepaintTimerId = 1;
// How long the screen may lag behind commands. Drawing the panel's scroll bar
// takes 5-18 ms under Wine, so a repaint after every command of a burst (the
// plugin's usage walk sends two per frame) would double its cost.
constexpr UINT kRepaintDelayMs = 100;
// Drawing at once: posted from the command's handling, so the reply is not
// held up by the drawing.
constexpr UINT kDrawNowMessage = WM_APP + 40;

// The control panel's scroll bar is a plain scroll bar under the class name
// the plugin looks for.
void RegisterScrollBarClass(HINSTANCE instance) {
    WNDCLASSEXA scrollBar = {};
    scrollBar.cbSize = sizeof scrollBar;
    if (!GetClassInfoExA(nullptr, "SCROLLBAR", &scrollBar))
        return;
    scrollBar.hInstance = instance;
    scrollBar.lpszClassName = kScrollBarClass;
    RegisterClassExA(&scrollBar);
}
} // namespace

THostWindow::THostWindow(THostModel& model, int32_t scrollPosition, bool drawAtOnce)
    : m_model(model), m_scrollPosition(scrollPosition), m_drawAtOnce(drawAtOnce) {}

THostWindow::~THostWindow() {
    m_server.reset();
    if (m_window != nullptr)
        DestroyWindow(m_window);
}

// The image server is up before the window carries its title, so whoever
// finds the window can connect at once.
bool THostWindow::Create(const std::string& title, bool show) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
    windowClass.lpfnWndProc = PanelProc;
    windowClass.lpszClassName = kPanelClass;
    RegisterClassA(&windowClass);
    RegisterScrollBarClass(instance);

    m_window = CreateWindowA(kWindowClass, "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                             CW_USEDEFAULT, 960, 560, nullptr, nullptr, instance, this);
    if (m_window == nullptr)
        return false;
    m_panel = CreateWindowA(kPanelClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_window, nullptr, instance,
                            nullptr);
    m_scrollBar = CreateWindowA(kScrollBarClass, "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 0, 0, m_panel,
                                nullptr, instance, nullptr);
    m_label =
        CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_panel, nullptr, instance, nullptr);
    m_exitButton =
        CreateWindowA("BUTTON", "Send EXIT", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0, m_panel,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kExitButtonId)), instance, nullptr);
    UpdateScrollBar(m_scrollPosition);
    ShowPanel();
    Layout();

    m_server = std::make_unique<THostImageServer>(m_model, m_window);
    m_server->OnModelChanged = [this](const std::string& command) { ShowCurrentFrame(command); };
    if (!m_server->Start())
        return false;
    SetWindowTextA(m_window, title.c_str());
    if (show)
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
    return true;
}

// Position 0 (no valid frame) can be shown for tests of a host whose panel
// reads 0, so the range starts there when asked to. The position is stored at
// once, for whoever reads the scroll bar; it is drawn by ShowPanel.
void THostWindow::UpdateScrollBar(int32_t position) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = std::min(1, position);
    info.nMax = std::max(1, m_model.FrameCount());
    info.nPage = 1;
    info.nPos = position;
    SetScrollInfo(m_scrollBar, SB_CTL, &info, FALSE);
    m_scrollPosition = position;
    m_shownFrameCount = m_model.FrameCount();
}

void THostWindow::ShowPanel() {
    const std::string text =
        "Frame " + std::to_string(m_scrollPosition) + " of " + std::to_string(m_shownFrameCount);
    SetWindowTextA(m_label, text.c_str());
    InvalidateRect(m_scrollBar, nullptr, TRUE);
}

// Runs inside the DDE callback after every command. The model's state is in
// the scroll bar at once; the screen follows at most kRepaintDelayMs later,
// with one repaint for a whole run of commands, or, drawing at once, as soon
// as the command's handling is done. Only a command that changed what the
// window shows (a received frame, another current frame or frame count) is
// drawn: a query changes nothing, so the plugin's watch does not make the
// host draw its frame a few times a second.
void THostWindow::ShowCurrentFrame(const std::string& command) {
    bool moved = false;
    if (m_model.CurrentFrame() != m_scrollPosition || m_model.FrameCount() != m_shownFrameCount) {
        UpdateScrollBar(m_model.CurrentFrame());
        m_panelStale = true;
        moved = true;
    }
    if (!moved && command.compare(0, 12, "RECEIVEFRAME") != 0)
        return;
    m_frameStale = true;
    if (m_drawAtOnce && !m_drawPosted && PostMessageA(m_window, kDrawNowMessage, 0, 0)) {
        m_drawPosted = true;
        return;
    }
    if (!m_repaintPending && SetTimer(m_window, kRepaintTimerId, kRepaintDelayMs, nullptr) != 0)
        m_repaintPending = true;
    if (!m_repaintPending)
        Repaint();
}

// Posted messages come before the paint, so the window is drawn here.
void THostWindow::DrawNow() {
    m_drawPosted = false;
    Repaint();
    RedrawWindow(m_window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void THostWindow::Repaint() {
    KillTimer(m_window, kRepaintTimerId);
    m_repaintPending = false;
    if (m_panelStale)
        ShowPanel();
    if (m_frameStale)
        InvalidateRect(m_window, nullptr, FALSE);
    m_panelStale = m_frameStale = false;
}

void THostWindow::Layout() {
    RECT client;
    GetClientRect(m_window, &client);
    MoveWindow(m_panel, 0, client.bottom - kPanelHeight, client.right, kPanelHeight, TRUE);
    MoveWindow(m_scrollBar, kMargin, kMargin, std::max(100, static_cast<int>(client.right) - 260), 20, TRUE);
    MoveWindow(m_label, std::max(100, static_cast<int>(client.right) - 244), kMargin + 2, 120, 20, TRUE);
    MoveWindow(m_exitButton, std::max(100, static_cast<int>(client.right) - 116), kMargin - 2, 100, 26, TRUE);
}

// Each line or page step moves one frame; dragging the thumb follows it.
void THostWindow::Scroll(WPARAM request) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(m_scrollBar, SB_CTL, &info);
    int32_t position = info.nPos;
    switch (LOWORD(request)) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        --position;
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        ++position;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        if (LOWORD(request) == SB_THUMBPOSITION && HIWORD(request) != 0)
            position = HIWORD(request);
        break;
    case SB_LEFT:
        position = 1;
        break;
    case SB_RIGHT:
        position = m_model.FrameCount();
        break;
    default:
        break;
    }
    if (m_model.SetCurrentFrame(position)) {
        ShowCurrentFrame(std::string());
        Repaint();
    }
}

// The frame is drawn from the same CF_DIB block that goes to the clipboard,
// scaled by a whole factor where it fits; the palette as a 16 x 16 grid.
void THostWindow::Paint(HDC dc) {
    RECT client;
    GetClientRect(m_window, &client);
    RECT area = client;
    area.bottom -= kPanelHeight;
    FillRect(dc, &area, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (m_model.FrameCount() == 0 || m_model.CurrentFrame() < 1)
        return;
    const TFrameBitmap8& frame = m_model.Frame(m_model.CurrentFrame());
    const size_t size = DibBlockSize(frame.Width(), frame.Height());
    if (size == 0)
        return;
    std::vector<uint8_t> block(size);
    EncodeDib(frame, block.data());
    const int gridWidth = 16 * kSwatch;
    const int roomWidth = std::max(1, static_cast<int>(area.right) - gridWidth - 3 * kMargin);
    const int roomHeight = std::max(1, static_cast<int>(area.bottom) - 2 * kMargin);
    int width = frame.Width();
    int height = frame.Height();
    const int scale = std::max(1, std::min(roomWidth / width, roomHeight / height));
    if (width * scale > roomWidth || height * scale > roomHeight) {
        const double shrink =
            std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
        width = std::max(1, static_cast<int>(width * shrink));
        height = std::max(1, static_cast<int>(height * shrink));
    } else {
        width *= scale;
        height *= scale;
    }
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, kMargin, kMargin, width, height, 0, 0, frame.Width(), frame.Height(),
                  block.data() + kDibHeaderSize + kDibColorTableSize,
                  reinterpret_cast<const BITMAPINFO*>(block.data()), DIB_RGB_COLORS, SRCCOPY);
    const uint8_t* palette = frame.Palette();
    const int left = static_cast<int>(area.right) - gridWidth - kMargin;
    for (int i = 0; i < 256; ++i) {
        RECT swatch = {left + (i % 16) * kSwatch, kMargin + (i / 16) * kSwatch,
                       left + (i % 16 + 1) * kSwatch - 1, kMargin + (i / 16 + 1) * kSwatch - 1};
        TGdiPalette brush(CreateSolidBrush(RGB(palette[4 * i], palette[4 * i + 1], palette[4 * i + 2])));
        FillRect(dc, &swatch, static_cast<HBRUSH>(brush.Get()));
    }
}

LRESULT THostWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_server && m_server->HandleWindowMessage(message, wParam))
        return 0;
    switch (message) {
    case WM_SIZE:
        Layout();
        InvalidateRect(m_window, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_window, &paint);
        Paint(dc);
        EndPaint(m_window, &paint);
        return 0;
    }
    case WM_HSCROLL:
        Scroll(wParam);
        return 0;
    case WM_TIMER:
        if (wParam == kRepaintTimerId)
            Repaint();
        return 0;
    case kDrawNowMessage:
        DrawNow();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kExitButtonId && m_server)
            m_server->SendToAll(THostModel::kExitReply);
        return 0;
    case WM_DESTROY:
        m_window = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(m_window, message, wParam, lParam);
    }
}

LRESULT CALLBACK THostWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        reinterpret_cast<THostWindow*>(create->lpCreateParams)->m_window = window;
    }
    auto* self = reinterpret_cast<THostWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return self != nullptr ? self->Handle(message, wParam, lParam)
                           : DefWindowProcA(window, message, wParam, lParam);
}

// The panel hands its children's notifications to the main window.
LRESULT CALLBACK THostWindow::PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HSCROLL || message == WM_COMMAND)
        return SendMessageA(GetParent(window), message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}
