#include "editor/apDlgModifyColorChannel.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "ui/suUiEnvironment.h"

namespace {

struct TChannels {
    int red;
    int green;
    int blue;
    bool stretch;

    bool operator==(const TChannels& o) const {
        return red == o.red && green == o.green && blue == o.blue && stretch == o.stretch;
    }
};

std::ostream& operator<<(std::ostream& out, const TChannels& c) {
    return out << c.red << "," << c.green << "," << c.blue << (c.stretch ? " stretched" : "");
}

// What the fields show while the dialog is up.
TChannels Shown(const TDlgModifyColorChannel& d) {
    return {d.RedBitSpin.Value(), d.GreenBitSpin.Value(), d.BlueBitSpin.Value(),
            d.CheckBoxStretchChannels.Checked()};
}

// Runs EditColorChannels on `channels`, working the dialog with `work` while it
// is shown, through the entry points the window backend calls.
TModalResult RunDialog(TChannels& channels, const std::function<void(TDlgModifyColorChannel&)>& work,
                       TChannels* shown = nullptr) {
    TScopedUiEnvironment ui;
    TDlgModifyColorChannel dialog;
    ui->ModalHook = [&](TForm& f) {
        auto& d = dynamic_cast<TDlgModifyColorChannel&>(f);
        if (shown)
            *shown = Shown(d);
        work(d);
    };
    return EditColorChannels(dialog, channels.red, channels.green, channels.blue, channels.stretch);
}

// OK hands back what the fields hold, read from their text and kept to 2..8:
// a 9 typed and taken with Enter is 8, an emptied field 2; the arrows and the
// arrow keys step within the range, and a key released other than Esc does
// nothing.
TEST(DlgModifyColorChannel, OkHandsBackTheFieldsKeptToTheirRange) {
    struct Case {
        const char* name;
        std::function<void(TDlgModifyColorChannel&)> work;
        TChannels expected;
    };
    const Case cases[] = {
        {"nothing changed", [](TDlgModifyColorChannel& d) { d.BtnOk.Click(); }, {5, 6, 7, false}},
        {"9 typed, Enter",
         [](TDlgModifyColorChannel& d) {
             d.RedBitSpin.TypeText("\b9");
             EXPECT_EQ(d.RedBitSpin.Text(), "9");
             d.KeyDown(kKeyReturn, {});
         },
         {8, 6, 7, false}},
        {"field emptied",
         [](TDlgModifyColorChannel& d) {
             d.GreenBitSpin.TypeText("\b");
             d.BtnOk.Click();
         },
         {5, 2, 7, false}},
        {"one character only",
         [](TDlgModifyColorChannel& d) {
             d.BlueBitSpin.TypeText("\b34");
             EXPECT_EQ(d.BlueBitSpin.Text(), "3");
             d.BtnOk.Click();
         },
         {5, 6, 3, false}},
        {"arrows and arrow keys",
         [](TDlgModifyColorChannel& d) {
             for (int i = 0; i < 3; ++i)
                 d.BlueBitSpin.StepByUser(1);
             d.RedBitSpin.SetFocus();
             for (int i = 0; i < 5; ++i)
                 d.KeyDown(kKeyDown, {});
             d.KeyUp(kKeyReturn, {});
             d.KeyUp('A', {});
             EXPECT_EQ(d.ModalResult(), TModalResult::None);
             d.BtnOk.Click();
         },
         {2, 6, 8, false}},
        {"stretch clicked",
         [](TDlgModifyColorChannel& d) {
             d.CheckBoxStretchChannels.Click();
             d.KeyDown(kKeyReturn, {});
         },
         {5, 6, 7, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChannels channels{5, 6, 7, false};
        TChannels shown{};
        EXPECT_EQ(RunDialog(channels, c.work, &shown), TModalResult::Ok);
        EXPECT_EQ(shown, (TChannels{5, 6, 7, false}));
        EXPECT_EQ(channels, c.expected);
    }
}

// The Cancel button, Esc pressed or only released, and the close box all end
// with Cancel and leave the four values as they were, whatever was typed.
TEST(DlgModifyColorChannel, EveryOtherWayOutLeavesTheValues) {
    const std::pair<const char*, std::function<void(TDlgModifyColorChannel&)>> exits[] = {
        {"Cancel", [](TDlgModifyColorChannel& d) { d.BtnCancel.Click(); }},
        {"Esc pressed", [](TDlgModifyColorChannel& d) { d.KeyDown(kKeyEscape, {}); }},
        {"Esc released", [](TDlgModifyColorChannel& d) { d.KeyUp(kKeyEscape, {}); }},
        {"close box", [](TDlgModifyColorChannel& d) { d.Close(); }},
    };
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        TChannels channels{3, 4, 5, true};
        EXPECT_EQ(RunDialog(channels,
                            [&leave = leave](TDlgModifyColorChannel& d) {
                                d.RedBitSpin.TypeText("\b7");
                                d.CheckBoxStretchChannels.Click();
                                leave(d);
                                EXPECT_EQ(d.ModalResult(), TModalResult::Cancel);
                            }),
                  TModalResult::Cancel);
        EXPECT_EQ(channels, (TChannels{3, 4, 5, true}));
    }
}

// Each preset, chosen from the list, sets the depth its name gives and the
// stretch that suits its hardware, as if typed: the fields show it and OK
// hands it back; the list shows the preset the fields hold when the dialog
// opens and while it is open, and none once a field is typed over.
TEST(DlgModifyColorChannel, PresetsFillTheFieldsAsIfTyped) {
    const std::pair<const char*, TChannels> presets[] = {
        {"Master System / EGA (2-2-2)", {2, 2, 2, true}},
        {"Mega Drive / Atari ST (3-3-3)", {3, 3, 3, true}},
        {"3-3-2 (8-bit color)", {3, 3, 2, true}},
        {"Amiga / Atari STE / Game Gear (4-4-4)", {4, 4, 4, true}},
        {"SNES / GBA (5-5-5)", {5, 5, 5, true}},
        {"16-bit (5-6-5)", {5, 6, 5, true}},
        {"VGA (6-6-6)", {6, 6, 6, true}},
        {"True color (8-8-8)", {8, 8, 8, false}},
    };
    TDlgModifyColorChannel probe;
    ASSERT_EQ(probe.ComboBoxPreset.Items().size(), std::size(presets));
    EXPECT_EQ(probe.ComboBoxPreset.Text(), "True color (8-8-8)"); // the fields' first values
    EXPECT_EQ(probe.ComboBoxPreset.Top(), probe.BtnOk.Top() + probe.BtnOk.Height() + 8);
    EXPECT_GE(probe.ClientHeight(), probe.ComboBoxPreset.Top() + probe.ComboBoxPreset.Height());
    for (int i = 0; i < static_cast<int>(std::size(presets)); ++i) {
        const auto& [name, expected] = presets[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(probe.ComboBoxPreset.Items()[i], name);
        TChannels channels{7, 7, 7, i == 0}; // no preset's depth
        int shownPreset = 0;
        TChannels shown{};
        EXPECT_EQ(RunDialog(channels,
                            [&, i = i](TDlgModifyColorChannel& d) {
                                shownPreset = d.ComboBoxPreset.ItemIndex();
                                int changes = 0;
                                d.RedBitSpin.OnChange = [&, chain = d.RedBitSpin.OnChange] {
                                    ++changes;
                                    chain();
                                };
                                d.ComboBoxPreset.SelectByUser(i);
                                shown = Shown(d);
                                EXPECT_EQ(d.ComboBoxPreset.ItemIndex(), i);
                                EXPECT_EQ(changes, 1) << "the field's change handler ran as for typing";
                                d.KeyDown(kKeyReturn, {});
                            }),
                  TModalResult::Ok);
        EXPECT_EQ(shownPreset, -1);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(channels, expected);
    }

    // Opened on a preset's depth, the list shows it; typing over a field
    // leaves no preset chosen, typing the value back chooses it again, and
    // Cancel keeps the values the dialog was given.
    TChannels channels{5, 6, 5, true};
    EXPECT_EQ(RunDialog(channels,
                        [](TDlgModifyColorChannel& d) {
                            EXPECT_EQ(d.ComboBoxPreset.Text(), "16-bit (5-6-5)");
                            d.GreenBitSpin.TypeText("\b5");
                            EXPECT_EQ(d.ComboBoxPreset.Text(), "SNES / GBA (5-5-5)");
                            d.CheckBoxStretchChannels.Click();
                            EXPECT_EQ(d.ComboBoxPreset.ItemIndex(), -1);
                            d.ComboBoxPreset.SelectByUser(0);
                            EXPECT_EQ(Shown(d), (TChannels{2, 2, 2, true}));
                            d.BtnCancel.Click();
                        }),
              TModalResult::Cancel);
    EXPECT_EQ(channels, (TChannels{5, 6, 5, true}));
}

// Values outside 2..8 given to the dialog are shown within it, and OK hands
// them back so.
TEST(DlgModifyColorChannel, GivenValuesAreKeptToTheRange) {
    TChannels channels{1, 9, -4, true};
    TChannels shown{};
    EXPECT_EQ(RunDialog(
                  channels, [](TDlgModifyColorChannel& d) { d.BtnOk.Click(); }, &shown),
              TModalResult::Ok);
    EXPECT_EQ(shown, (TChannels{2, 8, 2, true}));
    EXPECT_EQ(channels, (TChannels{2, 8, 2, true}));
}

// A dialog of its own, its fields at 8 until given other values, placed
// over the window that owns it.
TEST(DlgModifyColorChannel, OpensOverItsOwner) {
    TForm owner;
    owner.SetBounds(100, 50, 400, 300);
    TDlgModifyColorChannel dialog(&owner);
    EXPECT_EQ(Shown(dialog), (TChannels{8, 8, 8, false}));
    TScopedUiEnvironment ui;
    ui->ModalHook = [&](TForm& f) {
        EXPECT_EQ(f.Left(), 100 + (400 - f.Width()) / 2);
        EXPECT_EQ(f.Top(), 50 + (300 - f.Height()) / 2);
        f.KeyUp(kKeyEscape, {});
    };
    EXPECT_EQ(dialog.ShowModal(), TModalResult::Cancel);
}

} // namespace
