#include "editor/suDlgFloatingPalette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/suCycleSettings.h"
#include "editor/suDlgEditSingleColor.h"
#include "hsFakeHost.h"
#include "platform/fake/suFakeDdeChannel.h"
#include "tsScriptedHost.h"
#include "tsWindowOverFakeHost.h"

namespace {

const char kFatalText[] = "The plugin could not start. Please check if you have a loaded project that the "
                          "plugin can access. (";
const char kPreferences[] = "Software\\Tarnwick\\Quelmar\\Preferences";

class DlgFloatingPaletteHost : public TWindowOverFakeHost {
protected:
    // A host of three 4 x 2 frames showing frame 2, with its main window and
    // control panel, on the fixture's services or on another set a test made.
    void StartHost(int frames = 3) { StartHost(fakes, frames); }
    void StartHost(TFakePlatform& on, int frames = 3) {
        model = std::make_unique<THostModel>(options, on.Clipboard);
        model->AddTestFrames(frames, 4, 2);
        model->SetCurrentFrame(options.ScrollPosition);
        host = std::make_unique<TScriptedHost>(*model);
        on.Network.Server = host.get();
        const TWindowHandle main = on.WindowSystem.AddWindow(0, options.Title, "TApplication");
        on.WindowSystem.AddWindow(main, "", "TScrollBar", options.ScrollPosition);
        host->OnCommand = [this](const std::string& command) {
            if (command == "RECEIVEFRAME")
                pushedOnFrame.push_back(model->CurrentFrame());
            if (form && form->ProgressBar.Visible() &&
                (progress.empty() || progress.back() != form->ProgressBar.Position()))
                progress.push_back(form->ProgressBar.Position());
            if (onCommand)
                onCommand(command);
        };
    }

    // Host and window, loaded and idle.
    void Loaded() {
        options.ScrollPosition = 2;
        StartHost();
        CreateForm();
        ASSERT_TRUE(CurrentProject);
        form->Show();
        RunFor(300);
        pushedOnFrame.clear();
    }

    // Changes one palette entry the way an editing handler does.
    void ChangeEntry(int index, uint8_t red, uint8_t green, uint8_t blue) {
        uint8_t* entry = WorkingPalette->Entries() + 4 * index;
        entry[0] = red;
        entry[1] = green;
        entry[2] = blue;
        form->StartUpdateTimer();
    }

    static std::vector<uint8_t> Pixels(const TFrameBitmap8& frame) {
        return {frame.PixelData(), frame.PixelData() + frame.PixelCount()};
    }
    static std::vector<uint8_t> Entry(const TFrameBitmap8& frame, int index) {
        return {frame.Palette() + 4 * index, frame.Palette() + 4 * index + 3};
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& shown : messages.Shown)
            out.push_back(shown.Text);
        return out;
    }

    std::unique_ptr<TScriptedHost> host;
    std::vector<int32_t> pushedOnFrame;
    std::vector<int> progress;
    std::function<void(const std::string& command)> onCommand;
};

// Without a host or its control panel the program ends at once: no settings
// are read or written and nothing is sent.
TEST_F(DlgFloatingPaletteHost, StartUpEndsWithoutHostOrControlPanel) {
    struct TCase {
        const char* title;
        int32_t scroll;
        const char* message;
    };
    const TCase cases[] = {
        {"Quelmar V4.1", 1, "Could not find a running version of Quelmar V5.x!"},
        {"Editor - Quelmar V5", 1, "Could not find a running version of Quelmar V5.x!"},
        {"Quelmar V5.2", 0, "Could not connect to the control panel."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.title);
        TFakePlatform fresh;
        const TWindowHandle main = fresh.WindowSystem.AddWindow(0, c.title, "TApplication");
        fresh.WindowSystem.AddWindow(main, "", "TScrollBar", c.scroll);
        CreateForm(fresh.Platform);
        ASSERT_EQ(fresh.MessageBox.Shown.size(), 1u);
        EXPECT_EQ(fresh.MessageBox.Shown[0].Text, c.message);
        EXPECT_TRUE(fresh.EventLoop.ExitRequested());
        EXPECT_FALSE(CurrentProject);
        EXPECT_TRUE(fresh.SettingsFile.Keys("settings").empty());
        form.reset();
    }
}

// The control panel's frame is loaded and kept; the usage is counted over all
// three frames with the progress 0, 33, 66, and the host ends on the edited
// frame. A preview that comes due during the walk pushes nothing; one
// preview follows the load.
TEST_F(DlgFloatingPaletteHost, LoadCountsAllFramesAndPreviewsOnlyAfterTheWalk) {
    options.ScrollPosition = 2;
    options.ReplyDelayMs = 20;
    StartHost();
    onCommand = [&](const std::string& command) {
        if (command == "GOTOFRAME(1)")
            form->StartUpdateTimer();
    };
    CreateForm();
    ASSERT_TRUE(CurrentProject);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(CurrentProject->CurrentFrame, 2);
    EXPECT_EQ(model->CurrentFrame(), 2);
    EXPECT_EQ(Pixels(form->BackupFrame), Pixels(model->Frame(2)));
    EXPECT_EQ(0, std::memcmp(WorkingPalette->Entries(), model->Frame(2).Palette(), 1024));
    EXPECT_EQ(progress, (std::vector<int>{0, 33}));
    EXPECT_EQ(form->ProgressBar.Position(), 66);
    EXPECT_FALSE(form->ProgressBar.Visible());
    EXPECT_EQ(form->Display.GetFocusedIndex(), 15);
    EXPECT_EQ(form->LabelRedChannelBits.Caption(), "256");
    // The RGB tab shows the drawing colour, unchanged; the status line waits
    // for its first text; the progress bar now fills the strip.
    int r = 0, g = 0, b = 0;
    WorkingPalette->GetRGB(15, r, g, b);
    EXPECT_EQ(0, std::memcmp(WorkingPalette->Entries(), model->Frame(2).Palette(), 1024));
    EXPECT_EQ(form->RScroll.Position(), r);
    EXPECT_EQ(form->BLabel.Caption(), std::to_string(b));
    EXPECT_EQ(form->editWebColor.Text(), BytesToHex(WorkingPalette->GetColor(15), 3));
    EXPECT_EQ(form->lblColorDetails.Caption(), "");
    EXPECT_EQ(form->ProgressBar.Align(), TAlign::Client);
    EXPECT_EQ(form->PaintboxPalette.DragCursor(), TDlgFloatingPalette::crColorDragging);

    TBitmapStatistics expected;
    for (int f = 1; f <= 3; ++f)
        expected.AddBitmap(model->Frame(f));
    EXPECT_EQ(0, std::memcmp(form->Statistics.Counts, expected.Counts, sizeof expected.Counts));
    EXPECT_TRUE(pushedOnFrame.empty());

    RunFor(500);
    EXPECT_EQ(pushedOnFrame, (std::vector<int32_t>{2}));
}

// The walk over all frames shows the window from the first walked frame,
// with its progress, and takes no input but Esc. Esc stops it: the host goes
// back to the control panel's frame, editing goes on, and the counts of the
// frames counted are never shown as the whole animation's: the status line
// says how many frames they cover and the commands that rely on them are off,
// saying why.
TEST_F(DlgFloatingPaletteHost, EscStopsTheStartUpWalkAndTheUsageShowsAsPartial) {
    options.ScrollPosition = 2;
    StartHost();
    int gotoTwo = 0;
    std::vector<std::string> seen;
    onCommand = [&](const std::string& command) {
        if (command.compare(0, 9, "GOTOFRAME") != 0 || !form->ProgressBar.Visible())
            return;
        seen.push_back(form->lblColorDetails.Caption());
        EXPECT_TRUE(form->Visible());
        EXPECT_TRUE(form->InputHeld());
        if (command == "GOTOFRAME(2)" && ++gotoTwo == 1) {
            char esc = kKeyEscape;
            form->KeyPress(esc);
        }
    };
    CreateForm();
    ASSERT_TRUE(CurrentProject);
    EXPECT_EQ(seen, (std::vector<std::string>{"Counting frame 1 of 3", "Counting frame 2 of 3"}));
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(model->CurrentFrame(), 2);
    EXPECT_EQ(model->Commands().back(), "GOTOFRAME(2)");
    EXPECT_FALSE(form->InputHeld());
    EXPECT_FALSE(form->ProgressBar.Visible());
    TBitmapStatistics expected;
    expected.AddBitmap(model->Frame(1));
    expected.AddBitmap(model->Frame(2));
    EXPECT_EQ(0, std::memcmp(form->Statistics.Counts, expected.Counts, sizeof expected.Counts));

    EXPECT_TRUE(form->UsagePartial);
    const int used = model->Frame(1).PixelData()[0];
    EXPECT_NE(form->FormatColorDetails(used).find(" used:" + std::to_string(expected.Counts[used]) +
                                                  " (2 of 3 frames)"),
              std::string::npos);
    form->UpdateEditButtons();
    for (TAction* action :
         {&form->ActionSelectUnusedColors, &form->ActionShowUnusedColors, &form->ActionSortByPopularity}) {
        EXPECT_FALSE(action->Enabled());
        EXPECT_EQ(action->Hint(), "Not available: colors were counted in only 2 of 3 frames");
    }
    EXPECT_TRUE(form->ActionSortByHue.Enabled());
    EXPECT_FALSE(form->btnShowUnusedColorsCE.Enabled());

    // Editing goes on as usual.
    RunFor(300);
    pushedOnFrame.clear();
    ChangeEntry(0, 6, 6, 6);
    RunFor(300);
    EXPECT_EQ(pushedOnFrame, (std::vector<int32_t>{2}));
}

// Frames with their own palettes: only the edited frame is counted, without
// progress.
TEST_F(DlgFloatingPaletteHost, OwnPalettesCountOnlyTheEditedFrame) {
    options.PalettesEqual = false;
    options.ScrollPosition = 3;
    StartHost();
    CreateForm();
    ASSERT_TRUE(CurrentProject);
    TBitmapStatistics expected;
    expected.AddBitmap(model->Frame(3));
    EXPECT_EQ(0, std::memcmp(form->Statistics.Counts, expected.Counts, sizeof expected.Counts));
    EXPECT_TRUE(progress.empty());
}

// A failed fetch in the walk is shown, the frames counted so far stay and the
// host is put back on the edited frame. When the host cannot be put back,
// the user is told and no preview is pushed; OK returns the host first.
TEST_F(DlgFloatingPaletteHost, WalkFailuresPutTheHostBackOrHoldThePushes) {
    ini.SetText("[settings]\nallFrames=0\n"); // OK commits the open frame only
    options.ScrollPosition = 3;
    StartHost();
    int sendFrames = 0;
    host->Script = [&](const std::string& command, std::string& reply) {
        if (command == "SENDFRAME" && ++sendFrames == 3) {
            reply = "-1";
            return true;
        }
        return false;
    };
    CreateForm();
    ASSERT_TRUE(CurrentProject);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"-1"}));
    EXPECT_EQ(model->CurrentFrame(), 3);
    TBitmapStatistics expected;
    expected.AddBitmap(model->Frame(1));
    EXPECT_EQ(0, std::memcmp(form->Statistics.Counts, expected.Counts, sizeof expected.Counts));
    form.reset();
    CurrentProject.reset();

    messages.Shown.clear();
    int gotoBack = 0;
    host->Script = [&](const std::string& command, std::string& reply) {
        if (command == "GOTOFRAME(3)" && ++gotoBack == 3) { // load, walk, back
            reply = "-1";
            return true;
        }
        return false;
    };
    pushedOnFrame.clear();
    CreateForm();
    ASSERT_TRUE(CurrentProject);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_NE(messages.Shown[0].Text.find("Could not return Quelmar to frame 3"), std::string::npos);
    ChangeEntry(0, 1, 2, 3);
    RunFor(500);
    EXPECT_TRUE(pushedOnFrame.empty());
    form->btnOverallOk.Click();
    EXPECT_EQ(pushedOnFrame, (std::vector<int32_t>{3}));
    const std::vector<std::string>& commands = model->Commands();
    EXPECT_EQ(commands[commands.size() - 4], "GOTOFRAME(3)");
    EXPECT_EQ(Entry(model->Frame(3), 0), (std::vector<uint8_t>{1, 2, 3}));
}

// Every load command is sent; a failed one, or a frame number or frame count
// the load cannot use, ends the start-up with the box that quotes what the
// first failure left ("()" when no host answered at all): the failed
// command's reply, the bitmap reader's own message for a bitmap it refuses,
// or the closed connection. A foreground
// index that is no palette index focuses entry 0.
TEST_F(DlgFloatingPaletteHost, LoadRefusesWhatItCannotUse) {
    struct TCase {
        const char* command;
        const char* reply;
        int closeAfter; // the host ends the conversation at this command
        bool running;
        const char* fatalReply; // nullptr: the load succeeds
        int spoilBitmapAt = -1; // a header byte of the handed-over bitmap set to 1
    };
    const TCase cases[] = {
        {"", "", 5, true, kErrorConnectionClosed}, // the host ends the conversation mid-load
        {"", "", 0, false, ""},
        {"GETCURRENTFRAMENUMBER", "abc", 0, true, "abc"},
        {"GETCURRENTFRAMENUMBER", "10000", 0, true, "10000"},
        {"GETFRAMECOUNT", "0", 0, true, "0"},
        {"GETCURRENTFGCOLOR", "300", 0, true, nullptr},
        {"GETCURRENTFGCOLOR", "-1", 0, true, nullptr},
        {"", "", 0, true, "Compressed images are not supported!", 16}, // biCompression
        {"", "", 0, true, "Not a 256 color image!", 14},               // biBitCount
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.reply);
        TFakePlatform fresh;
        options.CloseAfterCommands = c.closeAfter;
        StartHost(fresh);
        fresh.Network.Server = c.running ? host.get() : nullptr;
        host->Script = [&](const std::string& command, std::string& reply) {
            reply = c.reply;
            return command == c.command;
        };
        host->AfterCommand = [&](const std::string& command) {
            std::vector<uint8_t>& dib = fresh.Clipboard.Content[8];
            if (command == "SENDFRAME" && c.spoilBitmapAt >= 0 && dib.size() > 40)
                dib[static_cast<size_t>(c.spoilBitmapAt)] = 1;
        };
        CreateForm(fresh.Platform);
        if (c.fatalReply) {
            ASSERT_FALSE(fresh.MessageBox.Shown.empty());
            EXPECT_EQ(fresh.MessageBox.Shown.back().Title, "Fatal error");
            EXPECT_EQ(fresh.MessageBox.Shown.back().Icon, TMessageIcon::Warning);
            EXPECT_EQ(fresh.MessageBox.Shown.back().Text, kFatalText + std::string(c.fatalReply) + ")");
            EXPECT_TRUE(fresh.EventLoop.ExitRequested());
            EXPECT_FALSE(CurrentProject);
        } else {
            EXPECT_TRUE(fresh.MessageBox.Shown.empty());
            EXPECT_FALSE(fresh.EventLoop.ExitRequested());
            EXPECT_EQ(form->Display.GetFocusedIndex(), 0);
        }
        form.reset();
        host.reset();
        model.reset();
        CurrentProject.reset();
    }
}

// "EXIT" from the host ends the plugin at once: no further command, no box,
// no settings written.
TEST_F(DlgFloatingPaletteHost, ExitFromTheHostEndsAtOnce) {
    options.ExitAfterCommands = 12; // inside the usage walk
    StartHost();
    CreateForm();
    EXPECT_TRUE(loop.ExitRequested());
    EXPECT_EQ(model->Commands().size(), 12u);
    EXPECT_TRUE(messages.Shown.empty());
    loop.Run();
    EXPECT_TRUE(ini.Keys("settings").empty());
    EXPECT_TRUE(pushedOnFrame.empty());
}

// A change goes to the host right after the handler that made it, at the
// same moment of the clock, never inside it; the changes of one handler give
// one push. Changes made while a push waits for a slow host are folded into
// exactly one push after it, so the host ends with the last palette.
TEST_F(DlgFloatingPaletteHost, PreviewFollowsEachHandlerAtOnce) {
    Loaded();
    const uint64_t start = loop.NowMs();
    loop.Post(0, [&] { // an input handler
        ChangeEntry(0, 1, 1, 1);
        ChangeEntry(1, 2, 2, 2);
        EXPECT_TRUE(pushedOnFrame.empty());
        EXPECT_FALSE(form->PreviewBusy());
    });
    loop.ProcessMessages();
    EXPECT_EQ(loop.NowMs(), start);
    EXPECT_EQ(pushedOnFrame, std::vector<int32_t>{2});
    EXPECT_EQ(Entry(model->Frame(2), 1), (std::vector<uint8_t>{2, 2, 2}));
    RunFor(300);
    EXPECT_EQ(pushedOnFrame.size(), 1u);

    model->Options().ReplyDelayMs = 300;
    ChangeEntry(2, 3, 3, 3);
    for (uint32_t at : {100, 150, 200}) // during the push
        loop.Post(at, [&, at] { ChangeEntry(3, static_cast<uint8_t>(at), 4, 4); });
    RunFor(1500);
    EXPECT_EQ(pushedOnFrame.size(), 3u);
    EXPECT_EQ(Entry(model->Frame(2), 3), (std::vector<uint8_t>{200, 4, 4}));
    EXPECT_EQ(0,
              std::memcmp(CurrentProject->GetCurrentPalette(2)->Colors(), WorkingPalette->Entries(), 1024));
}

// A change in the single colour dialog reaches the host while the dialog is
// open, right after the handler that made it, with no time passing on the
// clock; several changes in one handler give one push.
TEST_F(DlgFloatingPaletteHost, SingleColourDialogChangesReachTheHostAtOnce) {
    Loaded();
    Ui().ModalHook = [&](TForm& shown) {
        auto& d = dynamic_cast<TDlgEditSingleColor&>(shown);
        loop.ProcessMessages();
        pushedOnFrame.clear();
        const uint64_t start = loop.NowMs();
        loop.Post(0, [&] { // an input handler
            d.RScroll.ScrollByUser(TScrollCode::Track, 201);
            d.GScroll.ScrollByUser(TScrollCode::Track, 202);
            EXPECT_TRUE(pushedOnFrame.empty());
        });
        loop.ProcessMessages();
        EXPECT_EQ(loop.NowMs(), start);
        EXPECT_EQ(pushedOnFrame.size(), 1u);
        EXPECT_EQ(Entry(model->Frame(2), 7),
                  (std::vector<uint8_t>{201, 202, WorkingPalette->Entries()[4 * 7 + 2]}));
        d.CancelBtn.Click();
    };
    form->Display.SetSize(256, 256);
    form->PageControlModes.SetActivePage(&form->tabSheetEdit);
    form->PaintboxPalette.MouseDown(TMouseButton::Left, {}, 7 * 16 + 8, 8);
    form->PaintboxPalette.MouseUp(TMouseButton::Left, {}, 7 * 16 + 8, 8);
    form->PaintboxPalette.MouseDown(TMouseButton::Left, {}, 7 * 16 + 8, 8);
    form->PaintboxPalette.DblClick();
    EXPECT_EQ(pushedOnFrame.size(), 1u);
    RunFor(300);
    EXPECT_EQ(pushedOnFrame.size(), 2u); // Cancel: the entry's colour goes back
    EXPECT_EQ(Entry(model->Frame(2), 7), Entry(form->BackupFrame, 7));
}

// With "Preview" off nothing is pushed until OK, which pushes once.
TEST_F(DlgFloatingPaletteHost, PreviewOffPushesOnlyOnOk) {
    Loaded();
    form->CheckBoxAutoUpdate.SetChecked(false);
    ChangeEntry(0, 9, 9, 9);
    RunFor(500);
    EXPECT_TRUE(pushedOnFrame.empty());
    form->btnOverallOk.Click();
    EXPECT_EQ(pushedOnFrame.size(), 1u);
    EXPECT_EQ(Entry(model->Frame(2), 0), (std::vector<uint8_t>{9, 9, 9}));
    EXPECT_FALSE(form->Visible());
}

// Remapped pixels follow the new palette; unchecking "Remap" brings the
// loaded pixels back with the new palette on the old indices.
TEST_F(DlgFloatingPaletteHost, RemapOffRestoresTheLoadedPixels) {
    Loaded();
    const std::vector<uint8_t> loaded = Pixels(model->Frame(2));
    form->checkBoxRemap.SetChecked(true);
    const uint8_t index = loaded[0];
    ChangeEntry(index, 0, 0, 0);
    RunFor(300);
    EXPECT_NE(Pixels(model->Frame(2)), loaded);
    form->checkBoxRemap.SetChecked(false);
    RunFor(300);
    EXPECT_EQ(Pixels(model->Frame(2)), loaded);
    EXPECT_EQ(Entry(model->Frame(2), index), (std::vector<uint8_t>{0, 0, 0}));
}

// Pixels of a changed azure go to the entry nearest by RGB distance (a navy)
// or, with "Remap by perceived color", to the one that looks nearest (a grey
// of its lightness). The choice is kept in the settings, off when absent.
TEST_F(DlgFloatingPaletteHost, RemapByPerceivedColorChoosesTheEntryThatLooksNearest) {
    options.ScrollPosition = 2;
    StartHost();
    for (int32_t f = 1; f <= 3; ++f) {
        TFrameBitmap8& frame = model->Frame(f);
        for (int i = 0; i < 256; ++i) {
            const uint8_t navy[3] = {0, 0, 120};
            std::copy(navy, navy + 3, frame.Palette() + 4 * i);
        }
        const uint8_t azure[3] = {0, 128, 255}, grey[3] = {80, 80, 80};
        std::copy(azure, azure + 3, frame.Palette() + 4);
        std::copy(grey, grey + 3, frame.Palette() + 8);
        std::fill(frame.PixelData(), frame.PixelData() + frame.PixelCount(), uint8_t{1});
    }
    CreateForm();
    form->Show();
    RunFor(300);
    EXPECT_FALSE(form->ActionRemapPerceptual.Checked());
    form->checkBoxRemap.SetChecked(true);
    ChangeEntry(1, 255, 0, 0);
    RunFor(300);
    const std::vector<uint8_t> navy(8, 0), grey(8, 2);
    EXPECT_EQ(Pixels(model->Frame(2)), navy);

    ASSERT_TRUE(form->ActionRemapPerceptual.Execute());
    RunFor(300);
    EXPECT_TRUE(form->ActionRemapPerceptual.Checked());
    EXPECT_EQ(Pixels(model->Frame(2)), grey);
    form->Close();
    EXPECT_EQ(ini.ReadString("settings", "remapPerceptual", ""), "1");
}

// The remapping asks the nearest-entry service the window was handed. When that
// cannot be set up the window says so and pushes the frame with the loaded
// pixels under the new palette.
TEST_F(DlgFloatingPaletteHost, RemapFailureOfTheHandedServiceIsShown) {
    class TFailingNearestIndex : public INearestColorIndex {
    public:
        bool FindNearest(const uint8_t*, const uint32_t*, int, uint8_t*) override {
            ++Calls;
            return false;
        }
        int Calls = 0;
    };
    TFailingNearestIndex failing;
    Loaded();
    form->NearestIndex = &failing;
    const std::vector<uint8_t> loaded = Pixels(model->Frame(2));
    form->checkBoxRemap.SetChecked(true);
    ChangeEntry(loaded[0], 1, 2, 3);
    RunFor(300);
    form->NearestIndex = nullptr;

    EXPECT_EQ(failing.Calls, 1);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, "Could not remap colors because of insufficient resources.");
    EXPECT_EQ(messages.Shown[0].Icon, TMessageIcon::Error);
    EXPECT_EQ(Pixels(model->Frame(2)), loaded);
    EXPECT_EQ(Entry(model->Frame(2), loaded[0]), (std::vector<uint8_t>{1, 2, 3}));
}

// Cancel and the close box give the host its frame back as loaded, also when
// the settings cannot be written (that is shown and the close goes on).
TEST_F(DlgFloatingPaletteHost, CloseRestoresTheLoadedFrame) {
    for (const bool failWrites : {false, true}) {
        SCOPED_TRACE(failWrites);
        Loaded();
        ini.FailWrites = failWrites;
        messages.Shown.clear();
        const std::vector<uint8_t> loadedEntry = Entry(form->BackupFrame, 0);
        ChangeEntry(0, 7, 7, 7);
        RunFor(300);
        EXPECT_EQ(Entry(model->Frame(2), 0), (std::vector<uint8_t>{7, 7, 7}));
        form->btnOverallCancel.Click();
        EXPECT_EQ(Entry(model->Frame(2), 0), loadedEntry);
        EXPECT_FALSE(form->Visible());
        const std::vector<std::string> expected =
            failWrites ? std::vector<std::string>{"Unable to write to " + ini.Path()}
                       : std::vector<std::string>{};
        EXPECT_EQ(Texts(), expected);
        form.reset();
        CurrentProject.reset();
        network.Server = nullptr;
        ini.FailWrites = false;
    }
}

// A failed final push keeps the window open with its edits; OK again commits.
TEST_F(DlgFloatingPaletteHost, FailedCommitKeepsTheWindowOpen) {
    ini.SetText("[settings]\nallFrames=0\n"); // OK commits the open frame only
    Loaded();
    form->CheckBoxAutoUpdate.SetChecked(false);
    ChangeEntry(5, 5, 5, 5);
    clipboard.HeldOpenByOther = true;
    form->btnOverallOk.Click();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Quelmar did not hand over frame 2 (-1)."}));
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->ModalResult(), TModalResult::None);
    EXPECT_FALSE(loop.ExitRequested());
    clipboard.HeldOpenByOther = false;
    form->btnOverallOk.Click();
    EXPECT_EQ(Entry(model->Frame(2), 5), (std::vector<uint8_t>{5, 5, 5}));
    EXPECT_FALSE(form->Visible());
}

// A host that dies during a push (its conversation just gone, unannounced)
// is named in one box. After a preview the window stays, and Cancel ends the
// run after a box that names the frame not put back and its kept original. OK cannot be tried again on a dead
// link: after the box the window closes as after OK, with its settings written.
TEST_F(DlgFloatingPaletteHost, HostThatDiesDuringAPush) {
    const std::string closed = kErrorConnectionClosed;
    for (const bool onOk : {false, true}) {
        SCOPED_TRACE(onOk);
        options.DieOn = "RECEIVEFRAME";
        options.DieOnCount = 2;                   // the load's preview is the first
        ini.SetText("[settings]\nallFrames=0\n"); // OK commits the open frame only
        Loaded();
        const std::vector<uint8_t> loadedEntry = Entry(model->Frame(2), 0);
        if (onOk)
            form->CheckBoxAutoUpdate.SetChecked(false);
        ChangeEntry(0, 6, 6, 6);
        RunFor(300);
        if (!onOk) {
            EXPECT_EQ(Texts(), std::vector<std::string>{closed});
            EXPECT_TRUE(form->Visible());
            EXPECT_FALSE(loop.ExitRequested());
        }
        (onOk ? form->btnOverallOk : form->btnOverallCancel).Click();
        RunFor(300);
        std::vector<std::string> expected{closed};
        if (!onOk) // the preview wrote frame 2, and its original is what is left of it
            expected.push_back("Frame 2 could not be put back as loaded (" + closed +
                               "). The originals of frame 2 (BMP pictures one after another, in that "
                               "order) are kept in C:\\Temp\\kmx1.tmp.");
        EXPECT_EQ(Texts(), expected);
        EXPECT_FALSE(form->Visible());
        EXPECT_EQ(form->ModalResult(), onOk ? TModalResult::Ok : TModalResult::Cancel);
        EXPECT_EQ(ini.Keys("settings").size(), 16u);
        EXPECT_EQ(pushedOnFrame.size(), 1u);
        EXPECT_EQ(Entry(model->Frame(2), 0), loadedEntry);
        form.reset();
        CurrentProject.reset();
        pushedOnFrame.clear();
        messages.Shown.clear();
    }
}

// OK or Cancel while a preview push waits sends nothing more until the reply
// is in, then carries out the close.
TEST_F(DlgFloatingPaletteHost, CloseDuringAPushWaitsForItsReply) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        Loaded();
        const std::vector<uint8_t> loadedEntry = Entry(form->BackupFrame, 0);
        model->Options().ReplyDelayMs = 300;
        ChangeEntry(0, 6, 6, 6);
        size_t commandsAtClick = 0;
        loop.Post(200, [&] {
            commandsAtClick = model->Commands().size();
            (ok ? form->btnOverallOk : form->btnOverallCancel).Click();
            EXPECT_EQ(model->Commands().size(), commandsAtClick);
            EXPECT_TRUE(form->Visible());
        });
        RunFor(2000);
        EXPECT_EQ(pushedOnFrame.size(), 2u);
        const std::vector<uint8_t> expected = ok ? std::vector<uint8_t>{6, 6, 6} : loadedEntry;
        EXPECT_EQ(Entry(model->Frame(2), 0), expected);
        EXPECT_FALSE(form->Visible());
        form.reset();
        CurrentProject.reset();
        pushedOnFrame.clear();
        options.ReplyDelayMs = 0;
    }
}

// A change that comes while a push waits for the host to say which frame it
// shows (typing fast, each key previewed at once) is owed, not lost, and the
// push on its way counts as what it was: the next write finds the host
// holding a palette the plugin pushed, not a frame changed behind its back.
TEST_F(DlgFloatingPaletteHost, AChangeDuringAPushIsPushedNext) {
    Loaded();
    bool armed = false;
    onCommand = [&](const std::string& command) {
        if (command == "GETCURRENTFRAMENUMBER" && armed) {
            armed = false;
            uint8_t* entry = WorkingPalette->Entries();
            entry[0] = entry[1] = entry[2] = 9;
            form->Session.Preview();
        }
    };
    armed = true;
    ChangeEntry(0, 6, 6, 6);
    RunFor(1000);
    EXPECT_TRUE(messages.Shown.empty()) << messages.Shown.front().Text;
    EXPECT_EQ(Entry(model->Frame(2), 0), (std::vector<uint8_t>{9, 9, 9}));
}

// A host that stops answering during a push cannot trap the user: a close
// gives up after a few seconds, says so and ends without pushing again.
TEST_F(DlgFloatingPaletteHost, SilentHostEndsTheCloseWithAMessage) {
    Loaded();
    model->Options().NeverReplyTo = "RECEIVEFRAME";
    ChangeEntry(0, 6, 6, 6);
    loop.Post(200, [&] { form->btnOverallCancel.Click(); });
    RunFor(10000);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Quelmar does not answer. The plugin ends without sending the frame again."}));
    EXPECT_EQ(pushedOnFrame.size(), 1u);
    EXPECT_TRUE(loop.ExitRequested());
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(ini.Keys("settings").size(), 16u);
}

// "Apply to all frames" is offered only for an animation whose frames share
// one palette; checked (the default, or "allFrames" absent) OK saves every
// frame, open frame first, and sends the host back to the control panel's
// frame; unchecked, or when the host said the palettes differ, or with one
// frame, OK writes the open frame only, as for a single picture.
TEST_F(DlgFloatingPaletteHost, ApplyToAllFramesDecidesWhatOkWrites) {
    struct TCase {
        const char* name;
        const char* settings;
        TPalettesEqualReply equal;
        int frames;
        bool enabled;
        std::vector<int32_t> written;
    };
    const TCase cases[] = {
        {"shared, default", "", TPalettesEqualReply::FromFrames, 3, true, {1, 2, 3}},
        {"shared, off", "[settings]\nallFrames=0\n", TPalettesEqualReply::FromFrames, 3, true, {1}},
        {"palettes differ", "[settings]\nallFrames=1\n", TPalettesEqualReply::False, 3, false, {1}},
        {"one frame", "", TPalettesEqualReply::FromFrames, 1, false, {1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ini.SetText(c.settings);
        options.PalettesEqualReply = c.equal;
        // A palette per frame, so that every frame saved is written.
        options.PalettePerFrame = true;
        options.ScrollPosition = 1;
        StartHost(c.frames);
        CreateForm();
        ASSERT_TRUE(CurrentProject);
        form->Show();
        form->CheckBoxAutoUpdate.SetChecked(false);
        RunFor(300);
        EXPECT_EQ(form->ActionApplyToAllFrames.Enabled(), c.enabled);
        EXPECT_EQ(form->ActionApplyToAllFrames.Checked(),
                  std::string(c.settings).find("=0") == std::string::npos);
        pushedOnFrame.clear();
        ChangeEntry(0, 6, 6, 6);
        form->btnOverallOk.Click();
        EXPECT_EQ(pushedOnFrame, c.written);
        EXPECT_EQ(model->CurrentFrame(), options.ScrollPosition);
        EXPECT_FALSE(form->Visible());
        EXPECT_TRUE(messages.Shown.empty());
        EXPECT_EQ(ini.ReadString("settings", "allFrames", ""),
                  std::string(c.settings).find("=0") == std::string::npos ? "1" : "0");
        form.reset();
        CurrentProject.reset();
        options = THostOptions();
    }
}

// The status line says why nothing is previewed while the host shows
// another frame of an animation whose frames have palettes of their own, and
// clears once the host is back; the edit then reaches the open frame.
TEST_F(DlgFloatingPaletteHost, StatusLineSaysWhenThePreviewPauses) {
    options.PalettesEqual = false;
    Loaded();
    model->SetCurrentFrame(3);
    RunFor(600);
    ChangeEntry(0, 6, 6, 6);
    RunFor(300);
    EXPECT_TRUE(pushedOnFrame.empty());
    EXPECT_EQ(form->lblColorDetails.Caption(),
              "Preview paused: the paint program shows frame 3; you are editing "
              "frame 2");
    model->SetCurrentFrame(2);
    RunFor(600);
    EXPECT_EQ(form->lblColorDetails.Caption(), "");
    EXPECT_EQ(pushedOnFrame, (std::vector<int32_t>{2}));
    EXPECT_EQ(Entry(model->Frame(2), 0), (std::vector<uint8_t>{6, 6, 6}));
    EXPECT_TRUE(messages.Shown.empty());
}

// While the frames are saved the status line and the bar show the progress,
// and a grid click, a key or a slider changes nothing; Esc then stops the
// commit, every frame is put back as loaded, and the window stays open with
// the edit, so OK can save again.
TEST_F(DlgFloatingPaletteHost, CommitShowsProgressTakesNoEditsAndStopsOnEsc) {
    options.PalettePerFrame = true; // every frame saved is written
    Loaded();
    form->CheckBoxAutoUpdate.SetChecked(false);
    std::vector<std::vector<uint8_t>> loadedFrames;
    for (int32_t f = 1; f <= 3; ++f)
        loadedFrames.push_back(Pixels(model->Frame(f)));
    const std::vector<uint8_t> loadedPalette(model->Frame(1).Palette(), model->Frame(1).Palette() + 1024);
    ChangeEntry(0, 6, 6, 6);
    const std::vector<uint8_t> edited(WorkingPalette->Entries(), WorkingPalette->Entries() + 1024);
    std::vector<std::string> captions;
    bool pressEsc = false;
    onCommand = [&](const std::string& command) {
        if (command != "RECEIVEFRAME")
            return;
        captions.push_back(form->lblColorDetails.Caption());
        form->PaintboxPalette.MouseDown(TMouseButton::Left, {}, 5, 5);
        form->PaintboxPalette.MouseUp(TMouseButton::Left, {}, 5, 5);
        form->KeyPress('a');
        form->KeyDown(kShortCutCtrl | 'Z', {});
        form->btnOverallOk.Click();
        form->CheckBoxAutoUpdate.Click();
        if (pressEsc && captions.size() == 2) {
            char esc = kKeyEscape;
            form->KeyPress(esc);
        }
    };
    pressEsc = true;
    form->btnOverallOk.Click();
    EXPECT_EQ(captions, (std::vector<std::string>{"Saving frame 1 of 3", "Saving frame 2 of 3",
                                                  "Putting back frame 1", "Putting back frame 2"}));
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->ModalResult(), TModalResult::None);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(form->lblColorDetails.Caption(), "Saving stopped: every frame is as it was loaded");
    for (int32_t f = 1; f <= 3; ++f) {
        EXPECT_EQ(Pixels(model->Frame(f)), loadedFrames[static_cast<size_t>(f - 1)]) << f;
        EXPECT_EQ(std::vector<uint8_t>(model->Frame(f).Palette(), model->Frame(f).Palette() + 1024),
                  loadedPalette)
            << f;
    }
    EXPECT_EQ(std::vector<uint8_t>(WorkingPalette->Entries(), WorkingPalette->Entries() + 1024), edited);
    EXPECT_FALSE(form->CheckBoxAutoUpdate.Checked());
    EXPECT_FALSE(form->ProgressBar.Visible());
    EXPECT_EQ(model->CurrentFrame(), 2);

    pressEsc = false;
    captions.clear();
    form->btnOverallOk.Click();
    EXPECT_EQ(captions, (std::vector<std::string>{"Saving frame 1 of 3", "Saving frame 2 of 3",
                                                  "Saving frame 3 of 3"}));
    EXPECT_TRUE(messages.Shown.empty());
    for (int32_t f = 1; f <= 3; ++f)
        EXPECT_EQ(Entry(model->Frame(f), 0), (std::vector<uint8_t>{6, 6, 6})) << f;
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->ModalResult(), TModalResult::Ok);
}

// The settings through the window: the first run takes the host's
// preferences; stored values are applied at start and written back in order.
TEST_F(DlgFloatingPaletteHost, SettingsAreAppliedAndWrittenBack) {
    registry.SetString(kPreferences, "redBits", "5");
    registry.SetString(kPreferences, "greenBits", "6");
    registry.SetString(kPreferences, "blueBits", "5");
    registry.SetString(kPreferences, "stretchChannels", "1");
    Loaded();
    EXPECT_EQ(form->WindowLeft, (1000 - 205) / 2);
    EXPECT_EQ(form->WindowTop, (800 - 290) / 2);
    EXPECT_EQ(form->PageControlModes.ActivePage(), &form->TabSheetRGB);
    EXPECT_TRUE(form->CheckBoxAutoUpdate.Checked());
    EXPECT_TRUE(form->btnRangeSelectionCE.Down());
    EXPECT_TRUE(form->btnRemoveColor.Down());
    EXPECT_TRUE(form->btnSingleSelectCT.Down());
    EXPECT_EQ(WorkingPalette->RedBits, 5);
    EXPECT_EQ(WorkingPalette->GreenBits, 6);
    EXPECT_EQ(WorkingPalette->BlueBits, 5);
    EXPECT_TRUE(WorkingPalette->StretchRgbChannels);
    EXPECT_EQ(form->LabelGreenChannelBits.Caption(), "64");
    form->Close();
    const std::vector<std::string> keys = {
        "window.left", "window.top",         "window.width", "window.height",   "area.id", "autoUpdate",
        "remapColors", "selectionModeCE",    "moveMode",     "selectionModeCT", "redBits", "greenBits",
        "blueBits",    "stretchRgbChannels", "allFrames",    "remapPerceptual"};
    EXPECT_EQ(ini.Keys("settings"), keys);
    EXPECT_EQ(ini.ReadString("settings", "greenBits", ""), "6");
    EXPECT_EQ(ini.ReadString("settings", "stretchRgbChannels", ""), "1");
    form.reset();
    CurrentProject.reset();

    ini.SetText("[settings]\nwindow.width=100\narea.id=3\nautoUpdate=0\nremapColors=1\n"
                "selectionModeCE=RangeSelect\nmoveMode=swapColor\nselectionModeCT=rectangleSelect\n");
    CreateForm();
    EXPECT_EQ(form->WindowWidth, 205);
    EXPECT_EQ(form->PageControlModes.ActivePage(), &form->tabsheetContrast);
    EXPECT_FALSE(form->CheckBoxAutoUpdate.Checked());
    EXPECT_TRUE(form->checkBoxRemap.Checked());
    EXPECT_TRUE(form->btnRangeSelectionCE.Down());
    EXPECT_TRUE(form->btnSwapColor.Down());
    EXPECT_TRUE(form->btnRectangleSelectionCT.Down());
    form.reset();
    CurrentProject.reset();

    ini.SetText("[settings]\narea.id=7\n");
    CreateForm();
    EXPECT_EQ(form->PageControlModes.ActivePage(), nullptr);
    form->Close();
    EXPECT_EQ(ini.ReadString("settings", "area.id", ""), "-1");
}

// Reopening on the Edit tab: the settings press the contrast tab's buttons
// last, yet the grid selects as the Edit tab's buttons show. A press-drag over
// 5..20 selects the range, which the ramps then take.
TEST_F(DlgFloatingPaletteHost, ReopenedEditTabSelectsAsItsButtonsShow) {
    ini.SetText("[settings]\narea.id=2\nselectionModeCE=rangeSelect\nselectionModeCT=singleSelect\n");
    Loaded();
    ASSERT_EQ(form->PageControlModes.ActivePage(), &form->tabSheetEdit);
    ASSERT_TRUE(form->btnRangeSelectionCE.Down());
    ASSERT_TRUE(form->btnSingleSelectCT.Down());
    EXPECT_EQ(form->Display.GetSelectionMode(), TPaletteEditDisplay::kSelectRange);

    const auto at = [this](int cell) {
        return TPoint{static_cast<int>((cell % 16 + 0.5f) * form->CellWidth),
                      static_cast<int>((cell / 16 + 0.5f) * form->CellHeight)};
    };
    TShiftState held;
    held.left = true;
    form->PaintboxPalette.MouseDown(TMouseButton::Left, {}, at(5).x, at(5).y);
    form->PaintboxPalette.MouseMove(held, at(20).x, at(20).y);
    form->PaintboxPalette.MouseUp(TMouseButton::Left, {}, at(20).x, at(20).y);
    int selected = 0;
    for (int i = 0; i < kPaletteEntries; ++i)
        selected += form->Display.IsSelected(i) ? 1 : 0;
    EXPECT_EQ(selected, 16);
    EXPECT_EQ(form->Display.SelectionStart, 5);
    EXPECT_EQ(form->Display.SelectionEnd, 20);
    EXPECT_TRUE(form->ActionRampRgb.Enabled());

    // Switching to the contrast tab and back follows each tab's own buttons.
    form->PageControlModes.SelectTabByUser(form->tabsheetContrast.PageIndex());
    EXPECT_EQ(form->Display.GetSelectionMode(), TPaletteEditDisplay::kSelectSingle);
    form->btnRectangleSelectionCE.Click();
    EXPECT_EQ(form->Display.GetSelectionMode(), TPaletteEditDisplay::kSelectSingle);
    form->PageControlModes.SelectTabByUser(form->tabSheetEdit.PageIndex());
    EXPECT_EQ(form->Display.GetSelectionMode(), TPaletteEditDisplay::kSelectRectangle);
}

} // namespace

namespace {

// The cycles of an animation come back when the editor opens on the same
// file name again, and not on another; an animation never saved ("none")
// keeps them for its run only. The window's own settings are written as
// before.
TEST_F(DlgFloatingPaletteHost, CyclesComeBackOnTheSameAnimationOnly) {
    const auto reopen = [this](const std::string& fileName) {
        form.reset();
        CurrentProject.reset();
        model->Options().FileName = fileName;
        CreateForm();
        ASSERT_TRUE(CurrentProject);
    };
    options.FileName = "C:\\anims\\sea [1].qmr";
    Loaded();
    EXPECT_EQ(form->AnimationFileName, "C:\\anims\\sea [1].qmr");
    EXPECT_TRUE(form->Cycles.Empty());
    TColorCycle cycle;
    cycle.Entries = {20, 22, 21};
    cycle.RateQuarters = 9;
    cycle.Direction = CycleDirection::cdPingPong;
    ASSERT_EQ(form->Cycles.Add(cycle), "");
    const TColorCycles set = form->Cycles;
    form->Close();
    EXPECT_EQ(ini.Keys("settings").size(), 16u);

    reopen("C:\\anims\\sea [1].qmr");
    EXPECT_EQ(form->Cycles, set);
    form->Close();
    reopen("C:\\anims\\lake.qmr");
    EXPECT_TRUE(form->Cycles.Empty());
    form->Close();
    reopen("C:\\anims\\sea [1].qmr");
    EXPECT_EQ(form->Cycles, set);

    reopen("");
    EXPECT_EQ(form->AnimationFileName, "none");
    ASSERT_EQ(form->Cycles.Add(cycle), "");
    const std::string before = ini.Text();
    form->Close();
    EXPECT_EQ(ini.Text(), before);
    reopen("");
    EXPECT_TRUE(form->Cycles.Empty());
    EXPECT_TRUE(messages.Shown.empty());
}

// A hand-edited section loads the cycles that can run and says which were
// skipped and why, once, as the load ends.
TEST_F(DlgFloatingPaletteHost, BrokenCyclesInTheSettingsAreNamed) {
    options.FileName = "C:\\fire.qmr";
    ini.SetText("[settings]\r\narea.id=2\r\n[" + AnimationCycleSection("C:\\fire.qmr") +
                "]\r\nfile=" + EncodeAnimationName("C:\\fire.qmr") +
                "\r\ncycle1=entries=1-4\r\ncycle2=entries=9,10 direction=sideways\r\n");
    Loaded();
    EXPECT_EQ(form->PageControlModes.ActivePage(), &form->tabSheetEdit);
    ASSERT_EQ(form->Cycles.Count(), 1);
    EXPECT_EQ(form->Cycles.Cycles()[0].Entries, (std::vector<int32_t>{1, 2, 3, 4}));
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Icon, TMessageIcon::Warning);
    EXPECT_EQ(
        messages.Shown[0].Text,
        "Some color cycles kept for \"C:\\fire.qmr\" in the settings file \"" + ini.Path() +
            "\" could not be used and were skipped:\n[" + AnimationCycleSection("C:\\fire.qmr") +
            "] cycle2: The direction 'sideways' is not forward, backward or pingpong; the cycle was skipped");
}

} // namespace
