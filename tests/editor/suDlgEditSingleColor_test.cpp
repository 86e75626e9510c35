#include "editor/suDlgEditSingleColor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "editor/suDlgFloatingPalette.h"
#include "host/suProjectEntry.h"
#include "palette/apRGBPalette.h"
#include "platform/fake/suFakeEventLoop.h"
#include "ui/suUiEnvironment.h"

namespace {

using TColorRGB = TDlgEditSingleColor::TColorRGB;

constexpr int kEntry = 12;

TColorRGB EntryColor(int index) {
    TColorRGB c;
    WorkingPalette->GetRGB(index, c.Red, c.Green, c.Blue);
    return c;
}

std::string Text(const TColorRGB& c) {
    return std::to_string(c.Red) + "," + std::to_string(c.Green) + "," + std::to_string(c.Blue);
}

// What the R, G and B spin edits show.
TColorRGB ShownRGB(const TDlgEditSingleColor& d) {
    return {d.RSpin.Value(), d.GSpin.Value(), d.BSpin.Value()};
}

// Keys as the window delivers them: each goes down through the form's key
// handling, then arrives as a character in the focused field.
void Type(TDlgEditSingleColor& d, TEdit& field, const std::string& text) {
    field.SetFocus();
    for (char ch : text) {
        const TKey key =
            ch == '\b' ? kKeyBack : static_cast<TKey>(std::toupper(static_cast<unsigned char>(ch)));
        if (d.KeyDown(key, {}))
            continue;
        field.TypeText(std::string(1, ch));
    }
}

// Replaces a field's text by typing: backspaces over what it shows, then the text.
void Retype(TDlgEditSingleColor& d, TEdit& field, const std::string& text) {
    Type(d, field, std::string(field.Text().size(), '\b') + text);
}

// The dialog over an owner form with a fake event loop and a preview timer of
// its own; ShowModal hands the shown dialog to the test's work, which closes it.
class DlgEditSingleColor : public ::testing::Test {
protected:
    void SetUp() override {
        owner.SetEventLoop(&loop);
        owner.SetBounds(100, 100, 400, 500);
    }

    TModalResult Edit(const std::function<void(TDlgEditSingleColor&)>& work, int index = kEntry) {
        dialog = std::make_unique<TDlgEditSingleColor>(&owner, updateTimer);
        return Show(*dialog, work, index);
    }

    TModalResult Show(TDlgEditSingleColor& d, const std::function<void(TDlgEditSingleColor&)>& work,
                      int index = kEntry) {
        d.EditIndex = index;
        ui->ModalHook = [&](TForm&) { work(d); };
        return d.ShowModal();
    }

    void SetDepth(int bits) { palette.RedBits = palette.GreenBits = palette.BlueBits = bits; }

    TFakeEventLoop loop;
    TForm owner;
    TTimer updateTimer{owner};
    TRGBPalette palette;
    std::unique_ptr<TDlgEditSingleColor> dialog;

private:
    TScopedCurrentProject m_project;
    TScopedWorkingPalette m_working{palette};
    TScopedUiEnvironment ui;
};

// The form, its controls' names, ranges, hints and captions, and a layout in
// which nothing overlaps but the two swatches inside their bevel and in which
// everything lies inside the client area.
TEST_F(DlgEditSingleColor, FormAndControlsAsDesigned) {
    TDlgEditSingleColor d(&owner, updateTimer);
    EXPECT_EQ(d.Caption(), "Edit single Color");
    EXPECT_EQ(d.BorderStyle(), TBorderStyle::Dialog);
    EXPECT_EQ(d.Position(), TFormPosition::OwnerFormCenter);
    EXPECT_EQ(d.Color(), kColorGray);
    EXPECT_TRUE(d.KeyPreview());
    EXPECT_EQ(d.Timer1.Interval(), 0u); // a posted call: right after each change
    EXPECT_FALSE(d.Timer1.Enabled());
    EXPECT_EQ(d.EditRGB.Text(), "FFFFFF");
    EXPECT_EQ(d.EditRGB.MaxLength(), 6);
    EXPECT_TRUE(d.OKBtn.Default());
    EXPECT_EQ(d.OKBtn.ModalResult(), TModalResult::Ok);
    EXPECT_EQ(d.OKBtn.Caption(), "OK");
    EXPECT_TRUE(d.CancelBtn.Cancel());
    EXPECT_EQ(d.CancelBtn.ModalResult(), TModalResult::Cancel);
    EXPECT_EQ(d.CancelBtn.Caption(), "Cancel");
    EXPECT_EQ(d.CBevel.Hint(), "Current color");
    EXPECT_EQ(d.lblWeb.Caption(), "Web#");
    EXPECT_EQ(d.PalImage.Width(), 267);
    EXPECT_EQ(d.PalImage.Height(), 50);
    EXPECT_EQ(d.PalImage.Picture().Width(), 267);
    EXPECT_EQ(d.PalImage.Picture().Height(), 50);

    const std::vector<std::tuple<TSpinEdit*, TScrollBar*, TImage*, int, std::string>> rows = {
        {&d.RSpin, &d.RScroll, &d.ImageRedRange, 255, "Red components"},
        {&d.GSpin, &d.GScroll, &d.ImageGreenRange, 255, "Green components"},
        {&d.BSpin, &d.BScroll, &d.ImageBlueRange, 255, "Blue components"},
        {&d.HueSpin, &d.HueScroll, &d.ImageHueRange, 359, "Hue value (0..359\xB0)"},
        {&d.SatSpin, &d.SatScroll, &d.ImageSatRange, 100, "Saturation (0..100%)"},
        {&d.BrightSpin, &d.BrightScroll, &d.ImageBrightRange, 100, "Brightness (0..100%)"},
    };
    for (const auto& [spin, scroll, range, max, hint] : rows) {
        SCOPED_TRACE(hint);
        EXPECT_EQ(spin->Min(), 0);
        EXPECT_EQ(spin->Max(), max);
        EXPECT_EQ(scroll->Min(), 0);
        EXPECT_EQ(scroll->Max(), max);
        EXPECT_EQ(scroll->LargeChange(), 10);
        EXPECT_EQ(spin->Hint(), hint);
        EXPECT_EQ(scroll->Hint(), hint);
        EXPECT_EQ(range->Width(), 128);
        EXPECT_EQ(range->Height(), 5);
        EXPECT_EQ(range->Picture().Width(), 128);
        EXPECT_EQ(range->Picture().Height(), 5);
        EXPECT_EQ(range->Left(), scroll->Left());
        EXPECT_GE(range->Top(), scroll->Top() + scroll->Height());
        EXPECT_EQ(spin->MaxLength(), max == 255 ? 3 : 0);
    }
    for (TLabel* bits : {&d.LabelRedChannelBits, &d.LabelGreenChannelBits, &d.LabelBlueChannelBits})
        EXPECT_EQ(bits->Hint(), "Number of possible values for this channel");

    auto inside = [](const TControl& outer, const TControl& inner) {
        return inner.Left() >= outer.Left() && inner.Top() >= outer.Top() &&
               inner.Left() + inner.Width() <= outer.Left() + outer.Width() &&
               inner.Top() + inner.Height() <= outer.Top() + outer.Height();
    };
    EXPECT_TRUE(inside(d.CBevel, d.ShapeNewColor));
    EXPECT_TRUE(inside(d.CBevel, d.ShapeOldColor));
    EXPECT_LT(d.ShapeNewColor.Top(), d.ShapeOldColor.Top());
    const std::vector<TControl*> controls = d.Children();
    for (size_t i = 0; i < controls.size(); ++i) {
        const TControl& a = *controls[i];
        EXPECT_TRUE(a.Left() >= 0 && a.Top() >= 0 && a.Left() + a.Width() <= d.ClientWidth() &&
                    a.Top() + a.Height() <= d.ClientHeight())
            << a.Name() << " at " << a.Left() << "," << a.Top() << " leaves the client area";
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const TControl& b = *controls[j];
            if (&a == &d.CBevel && inside(a, b))
                continue;
            const bool overlap = a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
                                 a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
            EXPECT_FALSE(overlap) << "controls " << i << " and " << j << " overlap";
        }
    }
}

// Shown, the dialog reads the entry, puts it on the channel levels and writes
// that right after showing, without waiting for the clock; Cancel puts the
// stored colour back. At 8 bits nothing moves, and nothing is handed on. The
// dialog sits centred on its owner.
TEST_F(DlgEditSingleColor, ShowsTheEntryOnItsLevelsAndWritesItAtOnce) {
    struct TCase {
        int bits;
        TColorRGB shown;
        const char* levels;
    };
    for (const TCase& c : {TCase{8, {100, 100, 100}, "256"}, TCase{5, {98, 98, 98}, "32"}}) {
        SCOPED_TRACE(c.bits);
        SetDepth(c.bits);
        palette.SetRGB(kEntry, 100, 100, 100);
        updateTimer.SetEnabled(false);
        const uint64_t start = loop.NowMs();
        const TModalResult result = Edit([&](TDlgEditSingleColor& d) {
            EXPECT_EQ(d.Left(), owner.Left() + (owner.Width() - d.Width()) / 2);
            EXPECT_EQ(d.Top(), owner.Top() + (owner.Height() - d.Height()) / 2);
            EXPECT_EQ(d.ColLabel.Caption(), "12");
            EXPECT_EQ(d.LabelRedChannelBits.Caption(), c.levels);
            EXPECT_EQ(d.LabelBlueChannelBits.Caption(), c.levels);
            EXPECT_EQ(d.ShapeOldColor.BrushColor(), 0x646464u);
            EXPECT_EQ(Text(ShownRGB(d)), Text(c.shown));
            EXPECT_EQ(d.RScroll.Position(), c.shown.Red);
            EXPECT_EQ(d.ShapeNewColor.BrushColor(), static_cast<TColor>(c.shown.Red * 0x010101));
            EXPECT_EQ(d.EditRGB.Text(), BytesToHex(static_cast<uint32_t>(c.shown.Red * 0x010101), 3));
            int h = 0, s = 0, b = 0;
            TRGBPalette::RGBToHSB(c.shown.Red, c.shown.Green, c.shown.Blue, h, s, b);
            EXPECT_EQ(d.BrightSpin.Value(), b);
            EXPECT_EQ(d.BrightScroll.Position(), b);

            EXPECT_EQ(Text(EntryColor(kEntry)), Text(c.shown));
            EXPECT_EQ(updateTimer.Enabled(), c.bits < 8);
            loop.ProcessMessages();
            EXPECT_EQ(loop.NowMs(), start);
            EXPECT_FALSE(d.Timer1.Enabled());
            d.CancelBtn.Click();
        });
        EXPECT_EQ(result, TModalResult::Cancel);
        EXPECT_EQ(Text(EntryColor(kEntry)), "100,100,100");
    }
}

// OK writes the shown colour at once, also right after a change, before the
// posted write, and Enter in a channel field that is being typed into takes
// the typed value first.
TEST_F(DlgEditSingleColor, OkWritesTheShownColourAtOnce) {
    palette.SetRGB(kEntry, 10, 20, 30);
    EXPECT_EQ(Edit([&](TDlgEditSingleColor& d) {
                  loop.RunFor(150);
                  d.RScroll.ScrollByUser(TScrollCode::Track, 200);
                  EXPECT_TRUE(d.Timer1.Enabled());
                  EXPECT_EQ(Text(EntryColor(kEntry)), "10,20,30");
                  updateTimer.SetEnabled(false);
                  d.OKBtn.Click();
                  EXPECT_FALSE(d.Timer1.Enabled());
              }),
              TModalResult::Ok);
    EXPECT_EQ(Text(EntryColor(kEntry)), "200,20,30");
    EXPECT_TRUE(updateTimer.Enabled());

    EXPECT_EQ(Edit([&](TDlgEditSingleColor& d) {
                  Retype(d, d.GSpin, "77");
                  EXPECT_EQ(d.GSpin.Text(), "77");
                  EXPECT_EQ(d.CurrentColor.Green, 20) << "a typed value waits for the field to be left";
                  EXPECT_TRUE(d.KeyDown(kKeyReturn, {}));
              }),
              TModalResult::Ok);
    EXPECT_EQ(Text(EntryColor(kEntry)), "200,77,30");
}

// Below 8 bits an arrow step of a channel field moves one level in its
// direction, and a typed value lands on the level that holds it when the field
// is left; the scroll bar follows either way. At 8 bits values are taken as
// they are.
TEST_F(DlgEditSingleColor, ChannelFieldsStepByLevelsAndTakeTypedValuesOnLeaving) {
    struct TCase {
        int bits;
        int start;
        std::string input; // "+" / "-": an arrow step, "k+" / "k-": the up or down key, else typed
        int result;
    };
    const TCase cases[] = {
        {5, 41, "-", 32},   {5, 41, "+", 49},  {5, 16, "-", 8},     {5, 255, "-", 246}, {5, 246, "+", 255},
        {5, 0, "-", 0},     {5, 41, "k-", 32}, {5, 41, "k+", 49},   {2, 85, "-", 0},    {2, 85, "+", 170},
        {7, 255, "-", 252}, {8, 100, "-", 99}, {8, 100, "k+", 101}, {5, 41, "100", 98}, {5, 41, "250", 255},
        {5, 41, "7", 0},    {5, 41, "", 0},    {8, 41, "100", 100},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.start) + " then \"" + c.input +
                     "\"");
        SetDepth(c.bits);
        palette.SetRGB(kEntry, c.start, 0, 0);
        Edit([&](TDlgEditSingleColor& d) {
            EXPECT_EQ(d.RSpin.Value(), c.start);
            if (c.input == "+" || c.input == "-") {
                d.RSpin.StepByUser(c.input == "+" ? 1 : -1);
            } else if (c.input == "k+" || c.input == "k-") {
                d.RSpin.SetFocus();
                d.KeyDown(c.input == "k+" ? kKeyUp : kKeyDown, {});
            } else {
                Retype(d, d.RSpin, c.input);
                EXPECT_EQ(d.CurrentColor.Red, c.start);
                d.HueSpin.SetFocus();
            }
            EXPECT_EQ(d.CurrentColor.Red, c.result);
            EXPECT_EQ(d.RSpin.Value(), c.result);
            EXPECT_EQ(d.RScroll.Position(), c.result);
            EXPECT_FALSE(d.SpinTyping);
            d.CancelBtn.Click();
        });
    }
}

// The red scroll bar steps by the shared stepping rule from the position it
// saw last; its spin edit and the HSB controls follow.
TEST_F(DlgEditSingleColor, ChannelScrollBarsStepAndTheOtherControlsFollow) {
    SetDepth(2);
    palette.SetRGB(kEntry, 85, 0, 0);
    Edit([&](TDlgEditSingleColor& d) {
        d.RScroll.ScrollByUser(TScrollCode::LineDown);
        EXPECT_EQ(d.RScroll.Position(), 86);
        EXPECT_EQ(d.CurrentColor.Red, 170);
        EXPECT_EQ(d.RSpin.Value(), 170);
        EXPECT_EQ(d.BrightSpin.Value(), 66);
        EXPECT_EQ(d.BrightScroll.Position(), 66);
        d.CancelBtn.Click();
    });
}

// A change in a channel field moves the HSB controls too, so a later hue,
// saturation or brightness change starts from the colour as it now is.
TEST_F(DlgEditSingleColor, HsbControlsFollowTheChannelFields) {
    palette.SetRGB(kEntry, 200, 0, 0);
    Edit([&](TDlgEditSingleColor& d) {
        Retype(d, d.RSpin, "100");
        d.GSpin.SetFocus();
        EXPECT_EQ(d.BrightSpin.Value(), 39);
        EXPECT_EQ(d.BrightScroll.Position(), 39);
        d.HueScroll.ScrollByUser(TScrollCode::Track, 120);
        EXPECT_EQ(d.CurrentColor.Red, 0);
        EXPECT_LT(d.CurrentColor.Green, 100);
        d.CancelBtn.Click();
    });
}

// The saturation and brightness fields take effect on their own, as the hue
// field does; the colour lands on the channel levels.
TEST_F(DlgEditSingleColor, EachHsbFieldChangesTheColour) {
    palette.SetRGB(kEntry, 255, 0, 0);
    Edit([&](TDlgEditSingleColor& d) {
        Retype(d, d.BrightSpin, "50");
        EXPECT_EQ(d.BrightScroll.Position(), 50);
        EXPECT_EQ(Text(d.CurrentColor), "127,0,0");
        d.SatSpin.StepByUser(-50);
        EXPECT_EQ(d.SatScroll.Position(), 50);
        EXPECT_EQ(Text(d.CurrentColor), "127,63,63");
        EXPECT_EQ(Text(ShownRGB(d)), "127,63,63");
        Retype(d, d.HueSpin, "120");
        EXPECT_EQ(Text(d.CurrentColor), "63,127,63");
        SetDepth(2);
        d.BrightScroll.ScrollByUser(TScrollCode::Track, 100);
        EXPECT_EQ(Text(d.CurrentColor), "85,255,85");
        d.OKBtn.Click();
    });
    EXPECT_EQ(Text(EntryColor(kEntry)), "85,255,85");
}

// A typed web code and a pick in the colour strip are put on the levels and
// every control follows them; the web field keeps what is typed and shows the
// colour's code once left.
TEST_F(DlgEditSingleColor, WebCodeAndStripSetTheColourAndTheControlsFollow) {
    struct TCase {
        int bits;
        std::string typed;
        TColorRGB color;
        std::string left;
    };
    const TCase cases[] = {
        {8, "fff", {255, 240, 0}, "FFF000"},
        {5, "fff", {255, 246, 0}, "FFF600"},
        {8, "12ab", {18, 171, 0}, "12AB00"},
        {8, "G0FF00", {0, 255, 0}, "00FF00"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + c.typed);
        SetDepth(c.bits);
        palette.SetRGB(kEntry, 0, 0, 255);
        Edit([&](TDlgEditSingleColor& d) {
            Retype(d, d.EditRGB, c.typed);
            EXPECT_EQ(d.EditRGB.Text(), c.typed);
            EXPECT_EQ(Text(d.CurrentColor), Text(c.color));
            EXPECT_EQ(Text(ShownRGB(d)), Text(c.color));
            EXPECT_EQ(d.GScroll.Position(), c.color.Green);
            int h = 0, s = 0, b = 0;
            TRGBPalette::RGBToHSB(c.color.Red, c.color.Green, c.color.Blue, h, s, b);
            EXPECT_EQ(d.HueSpin.Value(), h);
            EXPECT_EQ(d.HueScroll.Position(), h);
            EXPECT_EQ(d.SatSpin.Value(), s);
            d.RSpin.SetFocus();
            EXPECT_EQ(d.EditRGB.Text(), c.left);
            d.OKBtn.Click();
        });
        EXPECT_EQ(Text(EntryColor(kEntry)), Text(c.color));
    }

    // The strip: light grey at the middle of the top row, brightness 1 at the
    // bottom, on the levels below 8 bits; a move picks only with the left button.
    const struct {
        int bits;
        int x, y;
        TColorRGB color;
    } picks[] = {{8, 133, 0, {252, 252, 252}},
                 {5, 133, 0, {255, 255, 255}},
                 {8, 0, 49, {2, 0, 0}},
                 {8, -20, 400, {2, 0, 0}},
                 {8, 266, 25, {124, 1, 1}}};
    for (const auto& p : picks) {
        SCOPED_TRACE(std::to_string(p.bits) + " bits, strip at " + std::to_string(p.x) + "," +
                     std::to_string(p.y));
        SetDepth(p.bits);
        palette.SetRGB(kEntry, 0, 0, 255);
        Edit([&](TDlgEditSingleColor& d) {
            d.PalImage.MouseMove({}, p.x, p.y);
            EXPECT_EQ(Text(d.CurrentColor), "0,0,255");
            d.PalImage.MouseDown(TMouseButton::Left, {}, p.x, p.y);
            EXPECT_EQ(Text(d.CurrentColor), Text(p.color));
            EXPECT_EQ(Text(ShownRGB(d)), Text(p.color));
            EXPECT_EQ(d.EditRGB.Text(), BytesToHex(p.color.Red | p.color.Green << 8 | p.color.Blue << 16, 3));
            int h = 0, s = 0, b = 0;
            TRGBPalette::RGBToHSB(p.color.Red, p.color.Green, p.color.Blue, h, s, b);
            EXPECT_EQ(d.SatSpin.Value(), s);
            EXPECT_EQ(d.BrightSpin.Value(), b);
            d.OKBtn.Click();
        });
        EXPECT_EQ(Text(EntryColor(kEntry)), Text(p.color));
    }
}

// A press on a range bar sets its scroll bar to x * m div width (m = 255, 359,
// 99), limited to the bar's range; a move does so only with the left button.
// Each bar's first row is drawn and copied to the rows below it.
TEST_F(DlgEditSingleColor, RangeBarsSetTheirScrollBarsAndShowTheSteps) {
    palette.SetRGB(kEntry, 0, 64, 192);
    Edit([&](TDlgEditSingleColor& d) {
        d.ImageRedRange.MouseDown(TMouseButton::Right, {}, 127, 2);
        EXPECT_EQ(d.RScroll.Position(), 253);
        EXPECT_EQ(d.CurrentColor.Red, 253);
        d.ImageRedRange.MouseMove({}, 0, 2);
        EXPECT_EQ(d.RScroll.Position(), 253);
        TShiftState left;
        left.left = true;
        d.ImageRedRange.MouseMove(left, 0, 2);
        EXPECT_EQ(d.RScroll.Position(), 0);
        d.ImageRedRange.MouseMove(left, 300, 2);
        EXPECT_EQ(d.RScroll.Position(), 255);
        d.ImageRedRange.MouseMove(left, -40, 2);
        EXPECT_EQ(d.RScroll.Position(), 0);
        d.ImageHueRange.MouseDown(TMouseButton::Left, {}, 127, 0);
        EXPECT_EQ(d.HueScroll.Position(), 356);
        d.ImageSatRange.MouseDown(TMouseButton::Left, {}, 127, 0);
        EXPECT_EQ(d.SatScroll.Position(), 98);
        d.ImageBrightRange.MouseDown(TMouseButton::Left, {}, 64, 0);
        EXPECT_EQ(d.BrightScroll.Position(), 49);
        d.CancelBtn.Click();
    });

    SetDepth(2);
    palette.SetRGB(kEntry, 0, 85, 170);
    Edit([&](TDlgEditSingleColor& d) {
        const TPixelImage& red = d.ImageRedRange.Picture();
        // x = 64 is 127.5, which rounds to the even 128: the level 170 at 2 bits.
        for (auto [x, level] : {std::pair{0, 0}, {32, 85}, {63, 85}, {64, 170}, {127, 255}})
            for (int y : {0, 4})
                EXPECT_EQ(red.Pixel(x, y), TPixelImage::PixelFromColor(level | 85 << 8 | 170 << 16))
                    << "red bar at " << x << "," << y;
        int r = 0, g = 0, b = 0;
        TRGBPalette::HSBToRGB(121, d.SatSpin.Value(), d.BrightSpin.Value(), r, g,
                              b); // 359 / 128 * 43 = 120.6
        EXPECT_EQ(d.ImageHueRange.Picture().Pixel(43, 4), TPixelImage::PixelFromColor(r | g << 8 | b << 16));
        // 100 / 128 * 16 = 12.5 rounds to the even 12.
        TRGBPalette::HSBToRGB(d.HueSpin.Value(), 12, d.BrightSpin.Value(), r, g, b);
        EXPECT_EQ(d.ImageSatRange.Picture().Pixel(16, 2), TPixelImage::PixelFromColor(r | g << 8 | b << 16));

        // A click gives the level the bar shows there, wherever the scroll bar
        // stood before (its stepping rule would move one level from there).
        TShiftState held;
        held.left = true;
        for (auto [x, level] :
             {std::pair{127, 255}, {0, 0}, {64, 170}, {63, 85}, {300, 255}, {-9, 0}, {32, 85}}) {
            d.ImageRedRange.MouseDown(TMouseButton::Left, {}, x, 2);
            EXPECT_EQ(d.CurrentColor.Red, level) << "click at " << x;
            EXPECT_EQ(d.RSpin.Value(), level) << "click at " << x;
        }
        d.ImageGreenRange.MouseMove(held, 127, 2);
        EXPECT_EQ(d.CurrentColor.Green, 255);
        d.CancelBtn.Click();
    });
}

// Cancel, Esc and the close box each put back the entry as it was stored, off
// the levels too, start the preview when a project is loaded and stop the
// dialog's own write.
TEST_F(DlgEditSingleColor, EveryWayOfCancellingRestoresTheEntry) {
    SetDepth(5);
    const std::vector<std::pair<std::string, std::function<void(TDlgEditSingleColor&)>>> ways = {
        {"Cancel", [](TDlgEditSingleColor& d) { d.CancelBtn.Click(); }},
        {"Esc", [](TDlgEditSingleColor& d) { EXPECT_TRUE(d.KeyDown(kKeyEscape, {})); }},
        {"Esc in a field",
         [](TDlgEditSingleColor& d) {
             d.RSpin.SetFocus();
             EXPECT_TRUE(d.KeyDown(kKeyEscape, {}));
         }},
        {"close box", [](TDlgEditSingleColor& d) { d.Close(); }},
    };
    for (bool project : {true, false}) {
        for (const auto& [name, close] : ways) {
            SCOPED_TRACE(name + (project ? " with a project" : " without one"));
            if (project)
                CurrentProject = std::make_unique<TProjectEntry>(1, 1);
            else
                CurrentProject.reset();
            palette.SetRGB(kEntry, 100, 101, 102);
            updateTimer.SetEnabled(false);
            const TModalResult result = Edit([&, close = close](TDlgEditSingleColor& d) {
                d.RScroll.ScrollByUser(TScrollCode::Track, 30);
                loop.RunFor(100);
                d.ImageGreenRange.MouseDown(TMouseButton::Left, {}, 100, 0);
                loop.RunFor(100);
                Retype(d, d.EditRGB, "ABCDEF");
                EXPECT_NE(Text(EntryColor(kEntry)), "100,101,102");
                updateTimer.SetEnabled(false);
                close(d);
            });
            EXPECT_EQ(result, TModalResult::Cancel);
            EXPECT_EQ(Text(EntryColor(kEntry)), "100,101,102");
            EXPECT_EQ(updateTimer.Enabled(), project);
            EXPECT_FALSE(dialog->Timer1.Enabled());
            loop.RunFor(300);
            EXPECT_EQ(Text(EntryColor(kEntry)), "100,101,102");
        }
    }
}

// How a showing starts: which control has the focus (its place among the
// dialog's controls, -1 none), which fields have their text selected, what
// is being edited and whether a channel value is being typed.
struct TStart {
    int focused = -1;
    std::vector<bool> selected;
    std::string color;
    bool spinTyping = false;
    bool operator==(const TStart& o) const {
        return focused == o.focused && selected == o.selected && color == o.color &&
               spinTyping == o.spinTyping;
    }
};

void Controls(TControl& c, std::vector<TControl*>& out) {
    for (TControl* child : c.Children()) {
        out.push_back(child);
        Controls(*child, out);
    }
}

TStart StartOf(TDlgEditSingleColor& d) {
    std::vector<TControl*> all;
    Controls(d, all);
    TStart start;
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        if (all[i] == d.FocusedControl())
            start.focused = i;
        if (all[i]->Kind() == TControlKind::Edit || all[i]->Kind() == TControlKind::SpinEdit)
            start.selected.push_back(static_cast<TEdit*>(all[i])->AllSelected());
    }
    start.color = Text(d.CurrentColor);
    start.spinTyping = d.SpinTyping;
    return start;
}

// The dialog made once starts each showing as a newly made one does, after
// a showing that ended with the web code field focused and its text
// selected, or with a value half typed into a channel field: nothing is
// focused, so hex digits and Up and Down change nothing, and leaving the
// field of the last showing runs no handler of it.
TEST_F(DlgEditSingleColor, EveryShowingStartsAsANewlyMadeDialog) {
    SetDepth(5);
    palette.SetRGB(kEntry, 100, 101, 102);
    TStart fresh;
    Edit([&](TDlgEditSingleColor& d) {
        fresh = StartOf(d);
        d.CancelBtn.Click();
    });
    EXPECT_EQ(fresh.focused, -1);
    EXPECT_EQ(fresh.color, "98,98,98");

    const std::vector<std::pair<std::string, std::function<void(TDlgEditSingleColor&)>>> lastShowings = {
        {"web code selected, OK",
         [](TDlgEditSingleColor& d) {
             Retype(d, d.EditRGB, "646566");
             d.EditRGB.SelectAll();
             d.OKBtn.Click();
         }},
        {"channel value half typed, Esc",
         [](TDlgEditSingleColor& d) {
             Type(d, d.RSpin, "\b\b7");
             EXPECT_TRUE(d.SpinTyping);
             EXPECT_TRUE(d.KeyDown(kKeyEscape, {}));
         }},
        {"Tab to the green field, close box",
         [](TDlgEditSingleColor& d) {
             d.RScroll.SetFocus();
             d.KeyDown(kKeyTab, {});
             EXPECT_TRUE(d.GSpin.AllSelected());
             d.Close();
         }},
    };
    for (const auto& [name, use] : lastShowings) {
        SCOPED_TRACE(name);
        TDlgEditSingleColor reused(&owner, updateTimer);
        palette.SetRGB(kEntry, 100, 101, 102);
        Show(reused, use);
        palette.SetRGB(kEntry, 100, 101, 102);
        Show(reused, [&](TDlgEditSingleColor& d) {
            EXPECT_TRUE(StartOf(d) == fresh);
            EXPECT_FALSE(d.KeyDown(kKeyUp, {}));
            EXPECT_FALSE(d.KeyDown(kKeyDown, {}));
            d.KeyPress('A');
            d.OKBtn.SetFocus();
            EXPECT_EQ(Text(d.CurrentColor), "98,98,98");
            EXPECT_EQ(d.EditRGB.Text(), "626262");
            d.CancelBtn.Click();
        });
        EXPECT_EQ(Text(EntryColor(kEntry)), "100,101,102");
    }
}

// A double click on the grid opens the window's own dialog on the pressed
// entry; a change and OK become one history step that undoes to the colour
// from before the dialog.
TEST(DlgEditSingleColorFromTheWindow, DoubleClickEditsTheEntryAndRecordsOneStep) {
    TScopedCurrentProject project;
    TRGBPalette palette;
    TScopedWorkingPalette working(palette);
    TScopedUiEnvironment ui;
    TFakeEventLoop loop;
    CurrentProject = std::make_unique<TProjectEntry>(1, 1);
    palette.SetRGB(12, 1, 2, 3);
    TDlgFloatingPalette form;
    form.SetEventLoop(&loop);
    form.Display.SetSize(256, 256);
    form.Display.SetPalette(WorkingPalette->Entries());
    form.RefreshHistoryList();
    form.PageControlModes.SetActivePage(&form.tabSheetEdit);

    int shown = 0;
    ui->ModalHook = [&](TForm& f) {
        ++shown;
        auto* d = dynamic_cast<TDlgEditSingleColor*>(&f);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Owner(), &form);
        EXPECT_EQ(d->EditIndex, 12);
        d->ImageRedRange.MouseDown(TMouseButton::Left, {}, 127, 0);
        d->OKBtn.Click();
    };
    const int x = (12 % 16) * 16 + 8, y = (12 / 16) * 16 + 8;
    form.PaintboxPalette.MouseDown(TMouseButton::Left, {}, x, y);
    form.PaintboxPalette.MouseUp(TMouseButton::Left, {}, x, y);
    form.PaintboxPalette.MouseDown(TMouseButton::Left, {}, x, y);
    form.PaintboxPalette.DblClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(form.ListBoxOperationHistory.Items(), (std::vector<std::string>{"..", "Change single color"}));
    EXPECT_EQ(Text(EntryColor(12)), "253,2,3");
    EXPECT_TRUE(form.UpdateTimer.Enabled());
    form.ActionUndo.Execute();
    EXPECT_EQ(Text(EntryColor(12)), "1,2,3");
}

} // namespace
