// The palette-editor plugin's program entry (Windows only).

#include <windows.h>
// The platform record has a field of this name.
#undef MessageBox

#include <cstdint>
#include <utility>
#include <vector>

#include "editor/suDlgFloatingPalette.h"
#include "host/suProjectEntry.h"
#include "palette/apRGBPalette.h"
#include "platform/win32/suGdiNearestColorIndex.h"
#include "platform/win32/suWin32Platform.h"
#include "ui/suUiEnvironment.h"
#include "ui/suUiScale.h"
#include "ui/win32/suWin32ApplicationWindow.h"
#include "ui/win32/suWin32FormWindow.h"
#include "ui/win32/suWin32GuiHandles.h"

namespace {

constexpr char kTitle[] = "Palette Manupulation Plugin";
// How long after the window shows the single colour dialog is made.
constexpr uint32_t kPrepareDialogDelayMs = 300;

// The pointer shapes are drawn here rather than shipped as files: 16 x 16
// pictures in a 32 x 32 cursor, '#' black, '.' white, anything else clear.
struct TCursorPicture {
    int Id;
    int HotX;
    int HotY;
    const char* Rows[16];
};

const TCursorPicture kCursors[] = {
    {TDlgFloatingPalette::crSelectColors,
     0,
     0,
     {"#               ", "##              ", "#.#             ", "#..#            ", "#...#           ",
      "#....#          ", "#.....#         ", "#......#        ", "#....####  #####", "#.#..#     #...#",
      "##  #..#   #...#", "#   #..#   #...#", "     #..#  #####", "     #..#       ", "      ##        ",
      "                "}},
    {TDlgFloatingPalette::crMove,
     7,
     7,
     {"       #        ", "      #.#       ", "     #...#      ", "    ###.###     ", "   #  #.#  #    ",
      "  ##  #.#  ##   ", " #.#######.#    ", "#...........#   ", " #.#######.#    ", "  ##  #.#  ##   ",
      "   #  #.#  #    ", "    ###.###     ", "     #...#      ", "      #.#       ", "       #        ",
      "                "}},
    {TDlgFloatingPalette::crOk,
     0,
     0,
     {"#               ", "##              ", "#.#             ", "#..#            ", "#...#           ",
      "#....#          ", "#.....#         ", "#......#        ", "#....####       ", "#.#..#        # ",
      "##  #..#     ## ", "#   #..# #  ##  ", "     #..####    ", "     #..# ##    ", "      ##        ",
      "                "}},
    {TDlgFloatingPalette::crPipette,
     1,
     14,
     {"            ### ", "           #####", "          ######", "        #######.", "         #####. ",
      "        #.###.  ", "       #...#.   ", "      #...#.    ", "     #...#      ", "    #...#       ",
      "   #...#        ", "  #...#         ", " #...#          ", " #..#           ", "#.##            ",
      "#               "}},
    {TDlgFloatingPalette::crColorDragging,
     0,
     0,
     {"#               ", "##              ", "#.#             ", "#..#            ", "#...#           ",
      "#....#          ", "#.....#         ", "#......#        ", "#....####       ", "#.#..#  ########",
      "##  #..##......#", "#   #..##......#", "     #..#......#", "     #..#......#", "      ##########",
      "                "}},
};

// A monochrome cursor: where the AND mask is 0 the XOR bit gives the colour
// (1 white, 0 black); where it is 1 the screen shows through. On a scaled
// screen each picture pixel becomes a block of the largest whole factor not
// above the scale, so the shape stays sharp.
TScopedCursor MakeCursor(HINSTANCE instance, const TCursorPicture& picture, int factor) {
    const int size = 32 * factor;
    std::vector<uint8_t> andMask(size * size / 8, 0xFF);
    std::vector<uint8_t> xorMask(size * size / 8, 0x00);
    for (int y = 0; y < 16 * factor; ++y) {
        for (int x = 0; x < 16 * factor; ++x) {
            const char c = picture.Rows[y / factor][x / factor];
            if (c != '#' && c != '.')
                continue;
            const int byte = y * size / 8 + x / 8;
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            andMask[byte] &= static_cast<uint8_t>(~bit);
            if (c == '.')
                xorMask[byte] |= bit;
        }
    }
    return TScopedCursor(CreateCursor(instance, picture.HotX * factor + factor / 2,
                                      picture.HotY * factor + factor / 2, size, size, andMask.data(),
                                      xorMask.data()));
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    ForceExtendedPrecision();
    TRGBPalette workingPalette;
    TScopedWorkingPalette working(workingPalette);

    // Made before the platform and the forms, so they go after every window that could show them.
    std::vector<TScopedCursor> cursors;
    TUiEnvironment ui = Win32UiEnvironment();
    const int cursorFactor = TUiScale(ui.Dpi).PictureFactor();
    for (const TCursorPicture& picture : kCursors) {
        cursors.push_back(MakeCursor(instance, picture, cursorFactor));
        ui.Cursors[picture.Id] = cursors.back().Get();
    }
    TScopedUiEnvironment uiScope(std::move(ui));

    TWin32Platform platform(kTitle);
    TGdiNearestColorIndex nearest;

    // The taskbar entry owns the main window, so it goes after it.
    TWin32ApplicationWindow application(kTitle);
    int result = 0;
    {
        TDlgFloatingPalette form;
        form.SetMainForm(true);
        form.SetEventLoop(platform.Platform().EventLoop);
        TPlatform services = platform.Platform();
        form.Platform = &services;
        form.NearestIndex = &nearest;
        form.FormCreate();
        IEventLoop& loop = *platform.Platform().EventLoop;
        if (!loop.ExitRequested()) {
            // The title shows on the taskbar once the window is loaded; the
            // messages of the start-up came before it.
            application.Show();
            form.Show();
            // The single colour dialog is made once the window has drawn
            // itself, so its first double click answers as fast as the others.
            const IEventLoop::TTimerId prepare =
                loop.StartTimer(kPrepareDialogDelayMs, [&form] { form.PrepareSingleColorDialog(); });
            loop.Run();
            loop.StopTimer(prepare);
        } else {
            result = 1;
        }
        CurrentProject.reset();
    }
    return result;
}
