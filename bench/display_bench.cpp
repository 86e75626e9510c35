#include "editor/suPaletteEditDisplay.h"

#include <benchmark/benchmark.h>

// One step of a drag on the palette grid: the offset changes, the preview palette is
// rebuilt and the whole grid picture is repainted, with selection marks and the
// crosses of unused colours showing, as on the Edit tab.
static void BM_GridDragStep(benchmark::State& state) {
    TPaletteEditDisplay display;
    display.SetSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    display.SetDisplayOptions(TPaletteEditDisplay::kShowSelection | TPaletteEditDisplay::kShowMarked |
                              TPaletteEditDisplay::kShowFocus);
    display.SetFocusedIndex(40);
    SelectionFlags marked{};
    for (int i = 0; i < kPaletteEntries; i += 3)
        marked[i] = true;
    display.SetMarkedColors(marked);
    display.SetMoveMode(static_cast<int>(state.range(2)));
    display.SetSelectionMode(TPaletteEditDisplay::kSelectRectangle);
    display.SelectRange(34, 203);

    int offset = 1;
    for (auto _ : state) {
        display.SetMoveOffset(offset);
        display.Redraw();
        benchmark::DoNotOptimize(display.Image.Pixels());
        offset = offset % 40 + 1;
    }
    state.SetLabel(std::to_string(display.Image.Width()) + "x" + std::to_string(display.Image.Height()));
}
BENCHMARK(BM_GridDragStep)
    ->ArgNames({"w", "h", "mode"})
    ->Args({200, 230, TPaletteEditDisplay::kMoveColors})
    ->Args({200, 230, TPaletteEditDisplay::kMoveSwap})
    ->Args({1200, 1200, TPaletteEditDisplay::kMoveColors})
    ->Args({1200, 1200, TPaletteEditDisplay::kMoveSwap})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
