#include "editor/suDlgFloatingPalette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hsFakeHost.h"
#include "tsWindowOverFakeHost.h"

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 4;
constexpr int kEditedFrame = 2;

// The whole user request, as the running program carries it out: the window
// starts beside the in-process host, loads the control panel's frame and
// counts usage over all frames, and every edit reaches the host through the
// preview timer, the clipboard and RECEIVEFRAME.
class DlgFloatingPaletteEndToEnd : public TWindowOverFakeHost {
protected:
    // Three frames sharing one palette of distinct colours. The edited frame
    // uses 10..15 with different counts, beside other entries; the other
    // frames add to some of those counts, so the counts over all frames tell
    // every moved colour apart.
    void StartHost() {
        options.ScrollPosition = kEditedFrame;
        model = std::make_unique<THostModel>(options, clipboard);
        for (int i = 0; i < kPaletteEntries; ++i) {
            originalPalette[4 * i + 0] = static_cast<uint8_t>(i);
            originalPalette[4 * i + 1] = static_cast<uint8_t>((i * 7) & 0xFF);
            originalPalette[4 * i + 2] = static_cast<uint8_t>(255 - i);
            originalPalette[4 * i + 3] = 0;
        }
        const std::vector<std::vector<int>> runs = {
            // {index, pixels} pairs per frame
            {10, 7, 14, 9, 100, 48},
            {10, 1, 11, 2, 12, 3, 13, 4, 14, 5, 15, 6, 0, 10, 9, 8, 16, 11, 200, 7, 255, 7},
            {12, 20, 3, 30, 250, 14},
        };
        for (const std::vector<int>& frameRuns : runs) {
            std::vector<uint8_t> pixels;
            for (size_t r = 0; r < frameRuns.size(); r += 2)
                pixels.insert(pixels.end(), static_cast<size_t>(frameRuns[r + 1]),
                              static_cast<uint8_t>(frameRuns[r]));
            ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
            model->AddFrame(kWidth, kHeight, pixels.data(), originalPalette);
            originalFrames.push_back(pixels);
        }
        model->SetCurrentFrame(kEditedFrame);
        const TFrameBitmap8& edited = model->Frame(kEditedFrame);
        originalPixels.assign(edited.PixelData(), edited.PixelData() + edited.PixelCount());

        host = std::make_unique<TFakeHost>(*model);
        network.Server = host.get();
        const TWindowHandle main = windows.AddWindow(0, options.Title, "TApplication");
        windows.AddWindow(main, "", "TScrollBar", options.ScrollPosition);
    }

    // The centre of a cell in the paint box, from the grid picture's cells.
    int X(int cell) const { return static_cast<int>((cell % 16 + 0.5) * form->Display.Image.Width() / 16.0); }
    int Y(int cell) const {
        return static_cast<int>((cell / 16 + 0.5) * form->Display.Image.Height() / 16.0);
    }
    void Press(int cell) { form->PaintboxPalette.MouseDown(TMouseButton::Left, {}, X(cell), Y(cell)); }
    void DragTo(int cell) {
        TShiftState shift;
        shift.left = true;
        form->PaintboxPalette.MouseMove(shift, X(cell), Y(cell));
    }
    void Release(int cell) { form->PaintboxPalette.MouseUp(TMouseButton::Left, {}, X(cell), Y(cell)); }

    // Where each entry's colour came from after moving 10..12 three cells on:
    // the block lands on 13..15 and the colours it displaced close up at 10..12.
    static int Origin(int index) {
        if (index >= 10 && index <= 12)
            return index + 3;
        if (index >= 13 && index <= 15)
            return index - 3;
        return index;
    }

    // The host's edited frame has the moved palette and shows every pixel in
    // the colour it had when loaded.
    void ExpectHostShowsTheMovedPaletteAndTheSamePicture() {
        const TFrameBitmap8& received = model->Frame(kEditedFrame);
        for (int i = 0; i < kPaletteEntries; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(0, std::memcmp(received.Palette() + 4 * i, originalPalette + 4 * Origin(i), 3));
        }
        ASSERT_EQ(received.PixelCount(), static_cast<int32_t>(originalPixels.size()));
        int differing = 0;
        for (size_t p = 0; p < originalPixels.size(); ++p) {
            const uint8_t* shown = received.Palette() + 4 * received.PixelData()[p];
            const uint8_t* loaded = originalPalette + 4 * originalPixels[p];
            if (std::memcmp(shown, loaded, 3) != 0)
                ++differing;
        }
        EXPECT_EQ(differing, 0) << "pixels whose colour changed in the host";
    }

    std::unique_ptr<TFakeHost> host;
    uint8_t originalPalette[TFrameBitmap8::kPaletteBytes] = {};
    std::vector<uint8_t> originalPixels;
    std::vector<std::vector<uint8_t>> originalFrames;
};

// Entries 10..12 dragged three cells to the right in move mode with "Remap"
// and "Preview" on: the host gets the moved palette with the picture
// unchanged right after the input handlers; a click on a free cell records "Move colors",
// carries the usage counts with the colours, selects 13..15 and previews
// again; OK commits once more and closes.
TEST_F(DlgFloatingPaletteEndToEnd, MoveThreeEntriesRightPreviewApplyAndCommit) {
    StartHost();
    CreateForm();
    ASSERT_TRUE(CurrentProject);
    form->Show();
    RunFor(300);
    ASSERT_TRUE(messages.Shown.empty());

    form->checkBoxRemap.SetChecked(true);
    form->CheckBoxAutoUpdate.SetChecked(true);
    ASSERT_TRUE(form->PageControlModes.SelectTabByUser(2));
    ASSERT_EQ(form->PageControlModes.ActivePage(), &form->tabSheetEdit);
    RunFor(300);
    int32_t countsBefore[kPaletteEntries];
    std::memcpy(countsBefore, form->Statistics.Counts, sizeof countsBefore);
    ASSERT_EQ(countsBefore[10], 8); // counted over all three frames
    ASSERT_EQ(countsBefore[12], 23);
    int received = model->ReceivedFrames();

    form->btnRangeSelectionCE.Click();
    form->btnMoveColor.Click();
    Press(10);
    DragTo(11);
    DragTo(12);
    Release(12);
    Press(11);
    DragTo(12);
    DragTo(14);
    Release(14);
    ASSERT_EQ(form->Display.GetMoveOffset(), 3);

    EXPECT_EQ(model->ReceivedFrames(), received) << "nothing is pushed inside the input handlers";
    loop.ProcessMessages();
    EXPECT_EQ(model->ReceivedFrames(), received + 1) << "one push right after them";
    received = model->ReceivedFrames();
    EXPECT_EQ(model->CurrentFrame(), kEditedFrame);
    {
        SCOPED_TRACE("preview of the drag");
        ExpectHostShowsTheMovedPaletteAndTheSamePicture();
    }

    Press(40);
    Release(40);
    ASSERT_FALSE(form->ListBoxOperationHistory.Items().empty());
    EXPECT_EQ(form->ListBoxOperationHistory.Items().back(), "Move colors");
    EXPECT_EQ(form->Display.GetMoveOffset(), 0);
    for (int i = 0; i < kPaletteEntries; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form->Statistics.Counts[i], countsBefore[Origin(i)]);
        EXPECT_EQ(form->Display.IsSelected(i), i >= 13 && i <= 15);
    }
    EXPECT_EQ(form->Display.SelectionStart, 13);
    EXPECT_EQ(form->Display.SelectionEnd, 15);
    RunFor(150);
    EXPECT_EQ(model->ReceivedFrames(), received + 1);
    received = model->ReceivedFrames();
    {
        SCOPED_TRACE("preview after the click");
        ExpectHostShowsTheMovedPaletteAndTheSamePicture();
    }

    form->btnOverallOk.Click();
    EXPECT_EQ(model->ReceivedFrames(), received + 3);
    {
        SCOPED_TRACE("commit");
        ExpectHostShowsTheMovedPaletteAndTheSamePicture();
    }
    // The other frames took the moved palette with their pixels remapped:
    // every pixel shows the colour it showed at load.
    for (int32_t f : {1, 3}) {
        SCOPED_TRACE(f);
        const TFrameBitmap8& frame = model->Frame(f);
        EXPECT_EQ(
            std::memcmp(frame.Palette(), model->Frame(kEditedFrame).Palette(), TFrameBitmap8::kPaletteBytes),
            0);
        for (int i = 0; i < frame.PixelCount(); ++i) {
            const uint8_t now = frame.PixelData()[i];
            const uint8_t was = originalFrames[static_cast<size_t>(f - 1)][static_cast<size_t>(i)];
            ASSERT_EQ(std::memcmp(frame.Palette() + 4 * now, originalPalette + 4 * was, 3), 0) << i;
        }
    }
    EXPECT_EQ(form->ModalResult(), TModalResult::Ok);
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(messages.Shown.empty());
    RunFor(500); // closing pushes nothing more
    EXPECT_EQ(model->ReceivedFrames(), received + 3);
}

} // namespace
