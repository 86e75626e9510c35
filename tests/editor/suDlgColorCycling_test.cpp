/*
 * Tests for the colour-cycling dialog: how one cycle is written as a list line, and, over a fake
 * host whose frames all share one palette, adding and editing cycles from a palette selection,
 * playing them by the clock, closing, and baking them into frames, including the rollback when the
 * host refuses a frame. The fixture's Open builds the model, host, windows and form in that order;
 * Select sets the palette selection the dialog reads; OpenDialog runs the form's action. Tests
 * then click the dialog's controls and advance the fake loop with RunFor so timers and host
 * replies take effect.
 */
#include "editor/suDlgColorCycling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/suDlgBakeCycles.h"
#include "hsFakeHost.h"
#include "tsWindowOverFakeHost.h"

namespace {

// 16 x 4 gives 64 pixels; Open gives pixel p the entry p % 32, so each of entries 0..31 appears
// exactly twice in a frame.
constexpr int kWidth = 16;
constexpr int kHeight = 4;

// The expected lines show the rate as RateQuarters / 4 steps a second (40 gives 10, 1 gives 0.25,
// 130 gives 32.5), runs of consecutive entries joined as "a-b" in the cycle's own order (200-201
// before 5), and "(off)" only for a cycle that is off.
TEST(DlgColorCyclingLines, NameEntriesRateAndDirection) {
    struct TCase {
        std::vector<int32_t> entries;
        int32_t quarters;
        CycleDirection direction;
        bool on;
        const char* line;
    };
    const TCase cases[] = {
        {{16, 17, 18, 19}, 40, CycleDirection::cdForward, true, "1: 16-19, 10 steps/s, forward"},
        {{3, 7, 9, 10, 11, 12}, 1, CycleDirection::cdBackward, true, "1: 3, 7, 9-12, 0.25 steps/s, backward"},
        {{200, 201, 5}, 130, CycleDirection::cdPingPong, false, "1: 200-201, 5, 32.5 steps/s, ping-pong (off)"},
    };
    for (const TCase& c : cases) {
        TColorCycle cycle;
        cycle.Entries = c.entries;
        cycle.RateQuarters = c.quarters;
        cycle.Direction = c.direction;
        cycle.On = c.on;
        EXPECT_EQ(TDlgColorCycling::CycleLine(1, cycle), c.line);
    }
}

// The window beside a host of two frames that share one palette; every
// pixel of the frames is on the first 32 entries.
class DlgColorCycling : public TWindowOverFakeHost {
protected:
    // Each channel of entry i gets its own function of i (blue is i * 7 cut to a byte), so most
    // entries differ and a recoloured palette is seen to change; alpha stays zero from the
    // member's initialiser.
    void Open(bool remap, int frames = 2) {
        options.ScrollPosition = 1;
        model = std::make_unique<THostModel>(options, clipboard);
        for (int i = 0; i < kPaletteEntries; ++i) {
            loadedPalette[4 * i + 0] = static_cast<uint8_t>(i);
            loadedPalette[4 * i + 1] = static_cast<uint8_t>(255 - i);
            loadedPalette[4 * i + 2] = static_cast<uint8_t>(i * 7);
        }
        std::vector<uint8_t> pixels(kWidth * kHeight);
        for (size_t p = 0; p < pixels.size(); ++p)
            pixels[p] = static_cast<uint8_t>(p % 32);
        for (int f = 0; f < frames; ++f)
            model->AddFrame(kWidth, kHeight, pixels.data(), loadedPalette);
        loadedPixels = pixels;
        // Frames are numbered from 1 here, as HostPaletteOf(1) and the bake loops over 1..frames
        // show.
        model->SetCurrentFrame(1);
        host = std::make_unique<TFakeHost>(*model);
        network.Server = host.get();
        const TWindowHandle main = windows.AddWindow(0, options.Title, "TApplication");
        windows.AddWindow(main, "", "TScrollBar", options.ScrollPosition);
        CreateForm();
        ASSERT_TRUE(CurrentProject);
        form->Show();
        // The form needs time on the fake loop after Show before its check boxes are set; a second
        // wait lets those changes settle before the test checks that no message was shown.
        RunFor(300);
        form->checkBoxRemap.SetChecked(remap);
        form->CheckBoxAutoUpdate.SetChecked(false);
        RunFor(300);
        ASSERT_TRUE(messages.Shown.empty());
    }

    // Marks first..last inclusive and checks the display kept exactly that selection, since the
    // dialog's Add makes its cycle from it.
    void Select(int first, int last) {
        SelectionFlags flags{};
        for (int i = first; i <= last; ++i)
            flags[static_cast<size_t>(i)] = true;
        form->Display.SetSelectionFlags(flags);
        ASSERT_EQ(form->Display.GetSelectionFlags(), flags);
    }

    TDlgColorCycling& OpenDialog() {
        form->ActionColorCycling.Execute();
        TDlgColorCycling* dialog = form->ColorCyclingDialog();
        EXPECT_TRUE(dialog && dialog->Visible());
        return *dialog;
    }

    // A cycle of 16..19 at 10 steps a second, made in the dialog.
    TDlgColorCycling& AddCycle() {
        Select(16, 19);
        TDlgColorCycling& dialog = OpenDialog();
        dialog.BtnAdd.Click();
        EXPECT_EQ(form->Cycles.Count(), 1);
        return dialog;
    }

    // The frame's pixels, each as the colour its entry shows.
    static std::vector<uint8_t> Look(const uint8_t* palette, const uint8_t* pixels) {
        std::vector<uint8_t> look;
        for (int p = 0; p < kWidth * kHeight; ++p)
            look.insert(look.end(), palette + 4 * pixels[p], palette + 4 * pixels[p] + 3);
        return look;
    }

    std::vector<uint8_t> HostPalette() const { return HostPaletteOf(1); }
    std::vector<uint8_t> HostPaletteOf(int32_t frame) const {
        const uint8_t* p = model->Frame(frame).Palette();
        // 1024 bytes are the 256 four-byte entries of the frame's palette.
        return {p, p + 1024};
    }

    size_t CountCommands(const std::string& name) const {
        return static_cast<size_t>(std::count(model->Commands().begin(), model->Commands().end(), name));
    }

    uint8_t loadedPalette[1024] = {};
    std::vector<uint8_t> loadedPixels;
    std::unique_ptr<TFakeHost> host;
};

TEST_F(DlgColorCycling, DialogMakesCyclesFromTheSelectionAndEditsThem) {
    Open(false);
    Select(16, 19);
    TDlgColorCycling& dialog = OpenDialog();
    // With no cycles yet, there is nothing to play or remove.
    EXPECT_FALSE(dialog.BtnPlay.Enabled());
    EXPECT_FALSE(dialog.BtnRemove.Enabled());

    dialog.BtnAdd.Click();
    ASSERT_EQ(form->Cycles.Count(), 1);
    EXPECT_EQ(dialog.ListBoxCycles.Items(), (std::vector<std::string>{"1: 16-19, 10 steps/s, forward"}));
    EXPECT_EQ(dialog.ListBoxCycles.ItemIndex(), 0);
    EXPECT_TRUE(dialog.BtnPlay.Enabled());

    // The same entries again: refused, and said why.
    dialog.BtnAdd.Click();
    EXPECT_EQ(form->Cycles.Count(), 1);
    EXPECT_EQ(dialog.LabelMessage.Caption(), "Entry 16 is already in cycle 1");

    // Position 10 is in quarter steps, giving 2.5 steps a second in the list line below.
    dialog.RateScroll.SetPosition(10);
    dialog.ComboDirection.SelectByUser(2);
    // The new cycle starts on, so one click turns it off.
    dialog.CheckBoxOn.Click();
    const TColorCycle& cycle = form->Cycles.Cycles()[0];
    EXPECT_EQ(cycle.RateQuarters, 10);
    EXPECT_EQ(cycle.Direction, CycleDirection::cdPingPong);
    EXPECT_FALSE(cycle.On);
    EXPECT_EQ(dialog.ListBoxCycles.Items()[0], "1: 16-19, 2.5 steps/s, ping-pong (off)");

    // The status line names an entry's cycle.
    const std::string details = form->FormatColorDetails(17);
    EXPECT_EQ(details.substr(details.size() - 8), " cycle 1") << details;

    dialog.BtnRemove.Click();
    EXPECT_TRUE(form->Cycles.Empty());
    EXPECT_TRUE(dialog.ListBoxCycles.Items().empty());
    // With the only cycle gone, no cycle is selected and the rate has nothing to edit.
    EXPECT_FALSE(dialog.RateScroll.Enabled());
}

// With Preview off and Remap on, Play pushes the cycles by the clock over
// the pixels as loaded: each step recolours what the host holds, without
// fetching it again; Stop pushes the edited palette.
TEST_F(DlgColorCycling, PlayRecoloursTheHostByTheClockAndStopShowsTheEdit) {
    Open(true);
    Select(16, 19);
    TDlgColorCycling& dialog = OpenDialog();
    dialog.BtnAdd.Click();
    // Baselines, so only frames sent and fetches made during the play are counted.
    const size_t receivedBefore = static_cast<size_t>(model->ReceivedFrames());
    const size_t fetchesBefore = CountCommands("SENDFRAME");

    const uint64_t start = loop.NowMs();
    dialog.BtnPlay.Click();
    EXPECT_TRUE(form->CyclesPlaying());
    EXPECT_EQ(dialog.BtnPlay.Caption(), "Stop");
    // At 10 steps a second, 1050 ms gives about ten steps; the range 10..12 leaves room for timer
    // slack.
    RunFor(1050);

    const size_t steps = static_cast<size_t>(model->ReceivedFrames()) - receivedBefore;
    EXPECT_GE(steps, 10u);
    EXPECT_LE(steps, 12u);
    EXPECT_LE(CountCommands("SENDFRAME") - fetchesBefore, 1u) << "steps fetch the frame again";
    std::vector<uint8_t> expected(loadedPalette, loadedPalette + 1024);
    // The expected palette is the loaded one cycled to the elapsed time, with the same buffer as
    // source and target.
    form->Cycles.ShowAt(static_cast<int64_t>(loop.NowMs() - start), expected.data(), expected.data());
    EXPECT_EQ(HostPalette(), expected);
    // Guards against the previous check passing only because nothing moved.
    EXPECT_NE(HostPalette(), std::vector<uint8_t>(loadedPalette, loadedPalette + 1024));
    EXPECT_EQ(std::vector<uint8_t>(model->Frame(1).PixelData(), model->Frame(1).PixelData() + kWidth * kHeight),
              loadedPixels);

    dialog.BtnPlay.Click();
    RunFor(300);
    EXPECT_FALSE(form->CyclesPlaying());
    // Stop puts the edited, uncycled palette back on the host.
    EXPECT_EQ(HostPalette(), std::vector<uint8_t>(loadedPalette, loadedPalette + 1024));
    const size_t afterStop = static_cast<size_t>(model->ReceivedFrames());
    // No steps arrive once the play has stopped.
    RunFor(500);
    EXPECT_EQ(static_cast<size_t>(model->ReceivedFrames()), afterStop);
}

// Close stops the play first and shows the edit again; the cycles stay.
TEST_F(DlgColorCycling, CloseStopsThePlayAndTheDialog) {
    Open(false);
    Select(16, 19);
    TDlgColorCycling& dialog = OpenDialog();
    dialog.BtnAdd.Click();
    dialog.BtnPlay.Click();
    RunFor(250);
    dialog.BtnClose.Click();
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(form->CyclesPlaying());
    RunFor(300);
    // Even with Remap off, closing puts the edited palette back on the host.
    EXPECT_EQ(HostPalette(), std::vector<uint8_t>(loadedPalette, loadedPalette + 1024));
    EXPECT_EQ(form->Cycles.Count(), 1) << "closing keeps the cycles";
}

// Each baked frame k, shown through the edited palette, looks as the cycles
// do at (k - 1) x the delay the host answered (100 ms: one step a frame).
TEST_F(DlgColorCycling, BakeWritesTheCyclesIntoEveryFrameAndCloses) {
    // Four entries at one step per 100 ms come round after four frames, one fewer than the five
    // here, which the repeat label reports.
    Open(false, 5);
    TDlgColorCycling& dialog = AddCycle();
    ASSERT_TRUE(dialog.BtnBake.Enabled()) << dialog.BtnBake.Hint();
    std::string offered;
    // Replaces the modal bake dialog so the test can read what it offers and accept it.
    form->RunBakeDialog = [&](TDlgBakeCycles& bake) {
        offered = bake.EditDelay.Text();
        EXPECT_EQ(bake.LabelRepeat.Caption(),
                  "The cycles repeat after 4 frames; the animation has 5 frames.");
        return TModalResult::Ok;
    };
    dialog.BtnBake.Click();
    EXPECT_EQ(offered, "100");
    EXPECT_EQ(form->ModalResult(), TModalResult::Ok);
    ASSERT_TRUE(messages.Shown.empty()) << messages.Shown.front().Text;
    for (int32_t f = 1; f <= 5; ++f) {
        SCOPED_TRACE(f);
        std::vector<uint8_t> shown(loadedPalette, loadedPalette + 1024);
        form->Cycles.ShowAt((f - 1) * 100, shown.data(), shown.data());
        // Baking keeps each frame's palette as loaded and rewrites its pixels instead, so only the
        // look is compared.
        EXPECT_EQ(HostPaletteOf(f), std::vector<uint8_t>(loadedPalette, loadedPalette + 1024));
        EXPECT_EQ(Look(model->Frame(f).Palette(), model->Frame(f).PixelData()),
                  Look(shown.data(), loadedPixels.data()));
    }
}

TEST_F(DlgColorCycling, BakeIsOfferedOnlyOverSeveralFramesOfOnePaletteWithACycleOn) {
    Open(false, 1);
    TDlgColorCycling& dialog = AddCycle();
    // One frame is reason enough to disable Bake, and the hint says so.
    EXPECT_FALSE(dialog.BtnBake.Enabled());
    EXPECT_EQ(dialog.BtnBake.Hint(), "Baking needs an animation of more than one frame");

    // The delay must be a whole number of milliseconds.
    TDlgBakeCycles bake(form.get(), form->Cycles, 3, 0);
    // The delay box starts without a usable value, so Bake is off.
    EXPECT_FALSE(bake.BtnBake.Enabled());
    bake.EditDelay.TextChangedByUser("40");
    EXPECT_TRUE(bake.BtnBake.Enabled());
    // With 40 ms frames, one step every 100 ms over four entries comes round after 400 ms, that is
    // 10 frames, more than the 3 frames given.
    EXPECT_EQ(bake.LabelRepeat.Caption(),
              "The cycles repeat after 10 frames; the animation has 3 frames, so it ends before they come round.");
    bake.EditDelay.TextChangedByUser("4x");
    EXPECT_FALSE(bake.BtnBake.Enabled());
}

// A host that refuses the third frame: every frame written goes back, and the
// window stays open with the edit and the cycles.
TEST_F(DlgColorCycling, ARolledBackBakeLeavesTheWindowAsItWas) {
    // The host refuses the third frame it is sent, partway through a four-frame bake.
    options.RefuseOn = "RECEIVEFRAME";
    options.RefuseOnCount = 3;
    Open(false, 4);
    TDlgColorCycling& dialog = AddCycle();
    form->RunBakeDialog = [](TDlgBakeCycles&) { return TModalResult::Ok; };
    dialog.BtnBake.Click();
    // A failed bake leaves no modal result, so the window stays open.
    EXPECT_EQ(form->ModalResult(), TModalResult::None);
    EXPECT_EQ(form->Cycles.Count(), 1);
    EXPECT_FALSE(messages.Shown.empty());
    // Every frame, including those written before the refusal, has its loaded pixels again.
    for (int32_t f = 1; f <= 4; ++f)
        EXPECT_EQ(std::vector<uint8_t>(model->Frame(f).PixelData(), model->Frame(f).PixelData() + kWidth * kHeight),
                  loadedPixels)
            << "frame " << f;
}

} // namespace
