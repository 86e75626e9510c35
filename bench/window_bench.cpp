#include "editor/suDlgFloatingPalette.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

// One step of a drag through the palette window: the offset changes, the preview
// palette is rebuilt and becomes the working palette (so the host preview shows
// it), the grid picture is repainted and drawn onto the paint box. The window is
// sized by its own resize rule: the design size, and a grid of 1200 x 1200.
static void BM_WindowDragStep(benchmark::State& state) {
    TRGBPalette palette;
    TScopedWorkingPalette working(palette);
    TDlgFloatingPalette form;
    const int gridWidth = static_cast<int>(state.range(0));
    const int gridHeight = static_cast<int>(state.range(1));
    if (gridWidth > 0) {
        form.SetConstraints({});
        const int chrome = form.Panel2.Height() + form.PanelBottomControls.Height();
        form.SetClientSize(gridWidth, gridHeight + chrome);
    } else {
        form.SetBounds(0, 0, 205, 290);
    }
    form.WindowWidth = form.Width(); // what the settings would have stored
    form.WindowHeight = form.Height();
    form.FormShow();
    form.PageControlModes.SetActivePage(&form.tabSheetEdit);
    TPaletteEditDisplay& display = form.Display;
    display.SetDisplayOptions(TPaletteEditDisplay::kShowSelection | TPaletteEditDisplay::kShowMarked |
                              TPaletteEditDisplay::kShowFocus);
    SelectionFlags marked{};
    for (int i = 0; i < kPaletteEntries; i += 3)
        marked[i] = true;
    display.SetMarkedColors(marked);
    display.SetFocusedIndex(40);
    display.SetMoveMode(TPaletteEditDisplay::kMoveColors);
    display.SetSelectionMode(TPaletteEditDisplay::kSelectRectangle);
    display.SelectRange(34, 203);

    int offset = 1;
    for (auto _ : state) {
        display.SetMoveOffset(offset);
        WorkingPalette->SetPalette(display.ShownPalette.Entries());
        display.Redraw();
        form.PaintPaletteGrid();
        benchmark::DoNotOptimize(form.PaintboxPalette.Surface().Pixels());
        offset = offset % 40 + 1;
    }
    state.SetLabel(std::to_string(display.Image.Width()) + "x" + std::to_string(display.Image.Height()) +
                   " grid");
}
BENCHMARK(BM_WindowDragStep)
    ->ArgNames({"gridW", "gridH"})
    ->Args({0, 0})
    ->Args({1200, 1200})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
