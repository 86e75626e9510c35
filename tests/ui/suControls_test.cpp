#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/fake/suFakeEventLoop.h"
#include "ui/suAction.h"
#include "ui/suButtons.h"
#include "ui/suComboBox.h"
#include "ui/suEdits.h"
#include "ui/suForm.h"
#include "ui/suListBox.h"
#include "ui/suMenu.h"
#include "ui/suPageControl.h"
#include "ui/suPaintBox.h"
#include "ui/suScrollBar.h"
#include "ui/suStdControls.h"
#include "ui/suTimer.h"
#include "ui/suUiEnvironment.h"

namespace {

// Each setter runs the change event nested, inside the call; its silent twin
// changes the value with the event detached and then reattaches it.
TEST(ControlEvents, SettersFireNestedAndSilentSettersDoNot) {
    TForm form;
    TScrollBar scroll(&form);
    TEdit edit(&form);
    TCheckBox check(&form);
    TSpinEdit spin(&form);
    spin.SetRange(2, 8);
    scroll.SetRange(0, 255);

    std::vector<std::string> log;
    scroll.OnChange = [&] { log.push_back("scroll " + std::to_string(scroll.Position())); };
    edit.OnChange = [&] { log.push_back("edit " + edit.Text()); };
    check.OnClick = [&] { log.push_back(std::string("check ") + (check.Checked() ? "on" : "off")); };
    spin.OnChange = [&] { log.push_back("spin " + spin.Text()); };

    struct Case {
        std::function<void()> loud, silent, same;
        std::string expected;
    };
    const Case cases[] = {
        {[&] { scroll.SetPosition(10); }, [&] { scroll.SetPositionSilently(20); },
         [&] { scroll.SetPosition(20); }, "scroll 10"},
        {[&] { edit.SetText("AB"); }, [&] { edit.SetTextSilently("CD"); }, [&] { edit.SetText("CD"); },
         "edit AB"},
        {[&] { check.SetChecked(true); }, [&] { check.SetCheckedSilently(false); },
         [&] { check.SetChecked(false); }, "check on"},
        {[&] { spin.SetValue(5); }, [&] { spin.SetValueSilently(6); }, [&] { spin.SetValue(6); }, "spin 5"},
    };
    for (const Case& c : cases) {
        log.clear();
        c.loud();
        c.silent();
        c.same(); // no change, no event
        ASSERT_EQ(log, std::vector<std::string>{c.expected});
    }
    // The handlers are attached again after the silent setters.
    log.clear();
    scroll.SetPosition(21);
    edit.SetText("X");
    check.SetChecked(true);
    spin.SetValue(7);
    EXPECT_EQ(log, (std::vector<std::string>{"scroll 21", "edit X", "check on", "spin 7"}));
}

// A change handler can tell the arrows' steps (and the up and down keys') from
// typed text and from code.
TEST(SpinEdit, HandlersKnowAStepFromOtherChanges) {
    TForm form;
    TSpinEdit spin(&form);
    spin.SetRange(0, 255);
    std::vector<std::string> log;
    spin.OnChange = [&] { log.push_back(spin.Text() + (spin.Stepping() ? " step" : "")); };
    spin.StepByUser(1);
    spin.SetFocus();
    form.KeyDown(kKeyDown, {});
    spin.TypeText("5");
    spin.SetValue(9);
    EXPECT_EQ(log, (std::vector<std::string>{"1 step", "0 step", "05", "9"}));
    EXPECT_FALSE(spin.Stepping());
}

TEST(ScrollBar, PositionsStayInRangeAndUserScrollsStep) {
    TScrollBar bar(nullptr);
    bar.SetRange(-100, 100);
    bar.SetLargeChange(10);
    int changes = 0;
    bar.OnChange = [&] { ++changes; };

    struct Step {
        std::function<void()> act;
        int position;
    };
    const Step steps[] = {
        {[&] { bar.SetPosition(500); }, 100},
        {[&] { bar.SetPosition(-500); }, -100},
        {[&] { bar.ScrollByUser(TScrollCode::LineUp); }, -100},
        {[&] { bar.ScrollByUser(TScrollCode::PageDown); }, -90},
        {[&] { bar.ScrollByUser(TScrollCode::LineDown); }, -89},
        {[&] { bar.ScrollByUser(TScrollCode::Track, 250); }, 100},
        {[&] { bar.ScrollByUser(TScrollCode::Top); }, -100},
        {[&] { bar.SetPositionSilently(-1000); }, -100},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(bar.Position(), s.position);
    }
    // Narrowing the range moves the position through the setter.
    changes = 0;
    bar.SetRange(0, 50);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(changes, 1);
}

// A drop-down list: code chooses a line quietly, a user's choice of another
// line runs OnChange; an index past the list, and a list that no longer has
// the chosen line, choose none; a disabled list takes no choice.
TEST(ComboBox, CodeChoosesQuietlyAndTheUsersChoiceRunsOnChange) {
    TForm form;
    TComboBox combo(&form);
    std::vector<std::string> log;
    combo.OnChange = [&] { log.push_back(combo.Text()); };
    combo.SetItems({"one", "two", "three"});
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), "");

    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Text(), "two");
    combo.SelectByUser(2);
    combo.SelectByUser(2); // the same line again
    combo.SelectByUser(7); // past the list
    EXPECT_EQ(combo.ItemIndex(), 2);
    combo.SetEnabled(false);
    combo.SelectByUser(0);
    EXPECT_EQ(combo.ItemIndex(), 2);
    combo.SetEnabled(true);
    combo.SelectByUser(0);
    EXPECT_EQ(log, (std::vector<std::string>{"three", "one"}));

    combo.SetItemIndex(5);
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetItemIndex(2);
    combo.SetItems({"one", "two"});
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetItemIndex(1);
    combo.SetItems({"uno", "dos", "tres"});
    EXPECT_EQ(combo.Text(), "dos");
    EXPECT_EQ(log.size(), 2u);
}

TEST(SpeedButton, GroupsExcludeEachOtherWithinTheirParent) {
    TForm form;
    TPanel panel(&form), other(&form);
    TSpeedButton single(&panel), range(&panel), rect(&panel), toggle(&panel), elsewhere(&other);
    for (TSpeedButton* b : {&single, &range, &rect})
        b->SetGroupIndex(1);
    toggle.SetGroupIndex(4);
    toggle.SetAllowAllUp(true);
    elsewhere.SetGroupIndex(1);
    elsewhere.SetDown(true);
    range.SetDown(true);

    int clicks = 0;
    rect.OnClick = [&] {
        ++clicks;
        EXPECT_TRUE(rect.Down()); // the state is up to date in the handler
    };
    rect.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(single.Down());
    EXPECT_FALSE(range.Down());
    EXPECT_TRUE(rect.Down());
    EXPECT_TRUE(elsewhere.Down()); // another parent, another group

    // The last down button of a group that may not be all up stays down.
    rect.Click();
    rect.SetDown(false);
    EXPECT_TRUE(rect.Down());
    EXPECT_EQ(clicks, 2);

    toggle.Click();
    EXPECT_TRUE(toggle.Down());
    toggle.Click();
    EXPECT_FALSE(toggle.Down());
    EXPECT_TRUE(rect.Down()); // other group untouched

    // Group 0 never stays down.
    TSpeedButton plain(&panel);
    plain.SetDown(true);
    plain.Click();
    EXPECT_FALSE(plain.Down());
}

TEST(Action, BoundControlsFollowAndRunIt) {
    TForm form;
    TActionList list(form);
    TAction undo(list);
    undo.SetCaption("Undo");
    undo.SetHint("Undo last palette change");
    TSpeedButton button(&form);
    TButton push(&form);
    TPopupMenu menu(form);
    button.SetAction(&undo);
    push.SetAction(&undo);
    TMenuItem& item = menu.Add("", &undo);
    TMenuItem& own = menu.Add("Flip", &undo);

    int runs = 0;
    undo.OnExecute = [&] { ++runs; };
    EXPECT_EQ(button.Caption(), "Undo");
    EXPECT_EQ(button.Hint(), "Undo last palette change");
    EXPECT_EQ(item.Caption(), "Undo");
    EXPECT_EQ(own.Caption(), "Flip"); // an item's own caption wins

    undo.SetEnabled(false);
    EXPECT_FALSE(button.Enabled());
    EXPECT_FALSE(push.Enabled());
    EXPECT_FALSE(item.Enabled());
    button.Click();
    push.Click();
    item.Click();
    EXPECT_EQ(runs, 0);

    undo.SetEnabled(true);
    EXPECT_TRUE(button.Enabled());
    EXPECT_TRUE(item.Enabled());
    button.Click();
    push.Click();
    item.Click();
    EXPECT_EQ(runs, 3);
}

TEST(Action, ShortCutsRunThroughTheFormKeys) {
    TForm form;
    TActionList list(form);
    TAction selectAll(list), selectNone(list);
    selectAll.SetShortCut(kShortCutCtrl | 'A');
    selectNone.SetShortCut(kShortCutCtrl | 'D');
    EXPECT_EQ(selectAll.ShortCut(), 16449);
    EXPECT_EQ(ShortCutToText(selectNone.ShortCut()), "Ctrl+D");
    int all = 0, none = 0;
    selectAll.OnExecute = [&] { ++all; };
    selectNone.OnExecute = [&] { ++none; };

    TShiftState ctrl;
    ctrl.ctrl = true;
    EXPECT_TRUE(form.KeyDown('A', ctrl));
    EXPECT_FALSE(form.KeyDown('A', {})); // plain A is no shortcut
    selectNone.SetEnabled(false);
    EXPECT_FALSE(form.KeyDown('D', ctrl));
    EXPECT_EQ(all, 1);
    EXPECT_EQ(none, 0);
}

TEST(PageControl, ChangingMayRefuseAndCodeSwitchesQuietly) {
    TForm form;
    form.SetClientSize(200, 200);
    TPageControl pages(&form);
    pages.SetBounds(0, 0, 200, 100);
    TTabSheet a(pages), b(pages), c(pages);
    std::vector<std::string> log;
    bool allow = true;
    pages.OnChanging = [&](bool& ok) {
        log.push_back("changing");
        ok = allow;
    };
    pages.OnChange = [&] { log.push_back("change"); };
    a.OnShow = [&] { log.push_back("show a"); };
    b.OnShow = [&] { log.push_back("show b"); };
    a.OnHide = [&] { log.push_back("hide a"); };

    pages.SetActivePageIndex(0);
    EXPECT_EQ(log, std::vector<std::string>{"show a"});
    EXPECT_TRUE(a.Visible());
    EXPECT_FALSE(b.Visible());

    log.clear();
    allow = false;
    EXPECT_FALSE(pages.SelectTabByUser(1));
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"changing"});

    log.clear();
    allow = true;
    EXPECT_TRUE(pages.SelectTabByUser(1));
    EXPECT_EQ(log, (std::vector<std::string>{"changing", "hide a", "show b", "change"}));
    EXPECT_EQ(pages.ActivePage(), &b);
    // The shown page fills the page area above the bottom tabs.
    pages.SetTabPosition(TTabPosition::Bottom);
    EXPECT_EQ(b.Top(), 4);
    EXPECT_EQ(b.Height(), 100 - pages.TabHeight() - 6);

    pages.SetActivePageIndex(7); // out of range: no page
    EXPECT_EQ(pages.ActivePage(), nullptr);
    EXPECT_FALSE(b.Visible());
}

TEST(Form, ModalResultEndsTheModalLoopAfterTheCloseQuery) {
    TFakeEventLoop loop;
    TForm owner;
    owner.SetEventLoop(&loop);
    TForm dialog(&owner);
    TButton ok(&dialog), cancel(&dialog);
    ok.SetModalResult(TModalResult::Ok);
    ok.SetDefault(true);
    cancel.SetModalResult(TModalResult::Cancel);
    cancel.SetCancel(true);
    int refusals = 1;
    dialog.OnCloseQuery = [&](bool& canClose) { canClose = refusals-- <= 0; };
    TModalResult seenInHandler = TModalResult::None;
    ok.OnClick = [&] { seenInHandler = dialog.ModalResult(); };

    // The first close is refused, the loop runs on until the Enter key.
    int turns = 0;
    TScopedUiEnvironment ui;
    ui->ModalHook = [&](TForm& f) {
        EXPECT_TRUE(f.Visible());
        ok.Click();
        loop.Post(50, [&] {
            ++turns;
            f.KeyDown(kKeyReturn, {});
        });
    };
    EXPECT_EQ(dialog.ShowModal(), TModalResult::Ok);
    EXPECT_EQ(seenInHandler, TModalResult::Ok);
    EXPECT_EQ(turns, 1);
    EXPECT_FALSE(dialog.Visible());

    ui->ModalHook = [&](TForm& f) { f.KeyDown(kKeyEscape, {}); };
    EXPECT_EQ(dialog.ShowModal(), TModalResult::Cancel);
}

TEST(Form, KeyPreviewSeesKeysFirstAndMainFormCloseEndsTheLoop) {
    TFakeEventLoop loop;
    TForm form;
    form.SetEventLoop(&loop);
    form.SetMainForm(true);
    form.SetKeyPreview(true);
    TEdit edit(&form);
    edit.SetCharCase(TCharCase::Upper);
    edit.SetMaxLength(6);
    std::string seen;
    form.OnKeyPress = [&](char& key) {
        seen += key;
        if (key == 27) {
            form.SetModalResult(TModalResult::Cancel);
            form.Close();
            key = 0;
        }
    };
    form.Show();
    edit.TypeText("12ab5678");
    EXPECT_EQ(edit.Text(), "12AB56");
    EXPECT_TRUE(edit.Focused());
    EXPECT_EQ(form.KeyPress(27), 0);
    EXPECT_EQ(seen, "12ab5678\x1b");
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.ModalResult(), TModalResult::Cancel);
    EXPECT_TRUE(loop.ExitRequested());
}

TEST(Form, FocusRunsExitThenEnterAndTabWalksTheVisibleControls) {
    TForm form;
    TScrollBar r(&form), g(&form), hidden(&form);
    TLabel label(&form);
    TEdit edit(&form);
    hidden.SetVisible(false);
    std::vector<std::string> log;
    r.OnEnter = [&] { log.push_back("enter r"); };
    r.OnExit = [&] { log.push_back("exit r"); };
    g.OnEnter = [&] { log.push_back("enter g"); };
    r.SetFocus();
    form.KeyDown(kKeyTab, {});
    EXPECT_EQ(log, (std::vector<std::string>{"enter r", "exit r", "enter g"}));
    form.KeyDown(kKeyTab, {});
    EXPECT_TRUE(edit.Focused());
    form.KeyDown(kKeyTab, {});
    EXPECT_TRUE(r.Focused());
}

// A field reached by Tab (either way) has its text selected, so the next key
// replaces it, a one-character field's too; a field focused otherwise, or
// whose text changed, takes keys at the end as before.
TEST(Form, TabSelectsTheTextOfTheFieldItReaches) {
    TForm form;
    TEdit name(&form);
    TSpinEdit digit(&form);
    TScrollBar bar(&form);
    name.SetText("old name");
    digit.SetRange(2, 8);
    digit.SetMaxLength(1);
    digit.SetValue(8);
    bar.SetFocus();
    form.KeyDown(kKeyTab, {});
    ASSERT_TRUE(name.Focused());
    EXPECT_TRUE(name.AllSelected());
    name.TypeText("new");
    EXPECT_EQ(name.Text(), "new");
    EXPECT_FALSE(name.AllSelected());

    form.KeyDown(kKeyTab, {});
    ASSERT_TRUE(digit.Focused());
    EXPECT_FALSE(name.AllSelected());
    digit.TypeText("5");
    EXPECT_EQ(digit.Value(), 5);

    TShiftState shift;
    shift.shift = true;
    form.KeyDown(kKeyTab, shift);
    ASSERT_TRUE(name.Focused());
    name.TypeText("\b");
    EXPECT_EQ(name.Text(), "");

    name.SetText("kept");
    bar.SetFocus();
    name.SetFocus();
    EXPECT_FALSE(name.AllSelected());
    name.TypeText("s");
    EXPECT_EQ(name.Text(), "kepts");
}

// Anchors keep the design distances to the anchored edges, aligned children
// share the client area, and the constraints limit the window.
TEST(Layout, AnchorsAlignmentAndConstraints) {
    TForm form;
    form.SetFrameInsets({4, 20, 4, 4});
    form.SetConstraints({205, 290, 0, 0});
    form.SetClientSize(197, 266);
    TPanel strip(&form), bottom(&form), fill(&form);
    strip.SetHeight(15);
    strip.SetAlign(TAlign::Top);
    bottom.SetHeight(152);
    bottom.SetAlign(TAlign::Bottom);
    fill.SetAlign(TAlign::Client);
    TButton ok(&bottom);
    ok.SetBounds(156, 113, 40, 18);
    ok.SetAnchors({false, true, true, false});
    TListBox list(&bottom);
    list.SetBounds(2, 2, 100, 100);
    list.SetAnchors({true, true, true, true});

    EXPECT_EQ(fill.Top(), 15);
    EXPECT_EQ(fill.Height(), 266 - 15 - 152);
    form.SetClientSize(297, 366);
    EXPECT_EQ(ok.Left(), 256);
    EXPECT_EQ(list.Width(), 200);
    EXPECT_EQ(list.Height(), 100); // the bottom panel kept its height
    EXPECT_EQ(bottom.Top(), 366 - 152);
    EXPECT_EQ(fill.Height(), 366 - 15 - 152);

    form.SetClientSize(50, 50); // below the minimum window size
    EXPECT_EQ(form.Width(), 205);
    EXPECT_EQ(form.Height(), 290);
    EXPECT_EQ(form.ClientWidth(), 197);
    EXPECT_EQ(ok.Left(), 156); // back at the design place
}

TEST(Timer, BurstOfStartsGivesOneTickAndHandlerCanStopIt) {
    TFakeEventLoop loop;
    TForm form;
    form.SetEventLoop(&loop);
    TTimer timer(form);
    timer.SetInterval(100);
    std::vector<uint64_t> ticks;
    timer.OnTimer = [&] {
        ticks.push_back(loop.NowMs());
        timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    loop.Post(30, [&] { timer.SetEnabled(true); });
    loop.Post(60, [&] { timer.SetEnabled(true); });
    for (int i = 0; i < 30; ++i) {
        loop.WaitForMessage(10);
        loop.ProcessMessages();
    }
    EXPECT_EQ(ticks, std::vector<uint64_t>{100});
}

// At interval 0 the timer is a posted call: starts inside one handler give
// one tick, after that handler and before a message due with it, on the same
// virtual time; the timer is then off, and a start from its own tick gives
// one more tick, not a tick for ever.
TEST(Timer, ZeroIntervalTicksOnceRightAfterTheHandler) {
    TFakeEventLoop loop;
    TForm form;
    form.SetEventLoop(&loop);
    TTimer timer(form);
    timer.SetInterval(0);
    std::string order;
    int ticks = 0;
    timer.OnTimer = [&] {
        order += 't';
        if (++ticks == 1)
            timer.SetEnabled(true);
    };
    loop.Post(0, [&] {
        order += 'h';
        timer.SetEnabled(true);
        timer.SetEnabled(true);
        loop.Post(0, [&] { order += 'n'; });
        timer.SetEnabled(true);
        EXPECT_EQ(order, "h"); // nothing runs inside the handler
    });
    loop.ProcessMessages();
    EXPECT_EQ(order, "htnt");
    EXPECT_EQ(loop.NowMs(), 0u);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(loop.HasPendingMessages());

    timer.SetEnabled(true); // stopped before it ran: no tick
    timer.SetEnabled(false);
    loop.ProcessMessages();
    EXPECT_EQ(ticks, 2);
}

TEST(PaintBox, DrawnPicturesStayOnTheSurface) {
    TForm form;
    TPaintBox box(&form);
    box.SetBounds(0, 0, 4, 3);
    TPixelImage picture;
    picture.SetSize(3, 3);
    picture.FillRect(0, 0, 3, 3, 0x00FF0000);
    box.OnPaint = [&] { box.Draw(2, 1, picture); };
    box.Paint();
    EXPECT_EQ(box.Surface().Pixel(2, 1), 0x00FF0000u);
    EXPECT_EQ(box.Surface().Pixel(3, 2), 0x00FF0000u);
    EXPECT_EQ(box.Surface().Pixel(1, 1), 0u);
    EXPECT_EQ(box.Surface().Pixel(2, 0), 0u);
}

// A picture drawn outside a paint request reaches the screen through its
// peer, which shows only the area the draw changed.
TEST(PaintBox, ADrawShowsOnlyThePixelsItChanged) {
    struct TRecorder : IControlPeer {
        TPaintBox* box = nullptr;
        std::vector<std::array<int, 4>> shown;
        void Changed(TChange what) override {
            if (what == TChange::Picture) {
                const TBounds& a = box->ChangedArea();
                shown.push_back({a.left, a.top, a.width, a.height});
            }
        }
    };
    TForm form;
    TPaintBox box(&form);
    box.SetBounds(0, 0, 16, 8);
    TRecorder peer;
    peer.box = &box;
    box.SetPeer(&peer);
    TPixelImage picture;
    picture.SetSize(16, 8);
    picture.FillRect(0, 0, 16, 8, 0x00102030);

    box.Draw(0, 0, picture); // the first picture: all of the box
    picture.FillRect(5, 2, 8, 6, 0x00FFFFFF);
    box.Draw(0, 0, picture); // one block
    box.Draw(0, 0, picture); // nothing new: nothing shown
    picture.FillRect(1, 7, 2, 8, 0);
    picture.FillRect(14, 0, 15, 1, 0);
    box.Draw(0, 0, picture); // two far pixels: the area that holds both
    box.Repaint();           // a repaint shows all
    using TArea = std::array<int, 4>;
    EXPECT_EQ(peer.shown, (std::vector<TArea>{{0, 0, 16, 8}, {5, 2, 3, 4}, {1, 0, 14, 8}, {0, 0, 16, 8}}));
    EXPECT_EQ(box.Surface().Pixel(6, 3), 0x00FFFFFFu);
    EXPECT_EQ(box.Surface().Pixel(14, 0), 0u);
    box.SetPeer(nullptr);
}

TEST(PopupMenu, RightClickOpensTheNearestMenuAtTheScreenPoint) {
    TForm form;
    form.SetFrameInsets({3, 18, 3, 3});
    form.SetBounds(100, 50, 300, 300);
    TPopupMenu menu(form);
    TPanel panel(&form);
    panel.SetBounds(10, 20, 100, 100);
    panel.SetPopupMenu(&menu);
    TSpeedButton button(&panel);
    button.SetBounds(5, 6, 20, 20);
    EXPECT_TRUE(button.ContextMenu(1, 2));
    EXPECT_EQ(menu.PopupCount(), 1);
    EXPECT_EQ(menu.LastPopupPoint().x, 100 + 3 + 10 + 5 + 1);
    EXPECT_EQ(menu.LastPopupPoint().y, 50 + 18 + 20 + 6 + 2);
    EXPECT_FALSE(form.ContextMenu(0, 0));
}

} // namespace

namespace {

// A form's window comes from the backend at the first showing; the controls
// of a derived form go first and tell their peers, then the window goes.
TEST(Form, WindowComesWithTheFirstShowAndGoesAfterTheControls) {
    struct TRecorder : IControlPeer {
        std::vector<std::string>* log;
        std::string name;
        void Changed(TChange what) override {
            if (what == TChange::Destroyed)
                log->push_back(name + " gone");
        }
    };
    struct TWindow : IFormWindow {
        std::vector<std::string>* log;
        ~TWindow() override { log->push_back("window gone"); }
    };
    struct TDialog : TForm {
        TButton ok{this};
    };
    std::vector<std::string> log;
    TRecorder okPeer;
    okPeer.log = &log;
    okPeer.name = "ok";
    int made = 0;
    TScopedUiEnvironment ui;
    ui->WindowFactory = [&](TForm&) -> std::unique_ptr<IFormWindow> {
        ++made;
        auto w = std::make_unique<TWindow>();
        w->log = &log;
        return w;
    };
    {
        TDialog dialog;
        dialog.ok.SetPeer(&okPeer);
        dialog.Show();
        dialog.Hide();
        dialog.Show();
        EXPECT_EQ(made, 1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"ok gone", "window gone"}));
}

// Each scope's services hold until it ends, whatever a nested one installed,
// and after the last one the control layer is headless again: no window, the
// default screen, six pixels a character.
TEST(UiEnvironment, ScopesNestAndEachPutsThePreviousBack) {
    int madeWindows = 0;
    TForm form;
    TLabel label(&form);
    auto expectHeadless = [&](const char* caption) {
        EXPECT_EQ(TForm::ScreenSize().x, 1280);
        EXPECT_EQ(TForm::ScreenSize().y, 1024);
        label.SetCaption(caption);
        EXPECT_EQ(label.Width(), 6 * static_cast<int>(std::string(caption).size()));
        EXPECT_EQ(label.Height(), 13);
        EXPECT_TRUE(TUiEnvironment::Current().Cursors.empty());
    };
    auto expectOuter = [&](const char* caption) {
        EXPECT_EQ(TForm::ScreenSize().x, 800);
        EXPECT_EQ(TForm::ScreenSize().y, 600);
        label.SetCaption(caption);
        EXPECT_EQ(label.Width(), 77);
        EXPECT_EQ(label.Height(), 9);
        EXPECT_EQ(TUiEnvironment::Current().Cursors.count(5), 1u);
    };
    {
        TScopedUiEnvironment outer;
        outer->ScreenSize = {800, 600};
        outer->MeasureLabel = [](const TLabel&) { return TPoint{77, 9}; };
        outer->Cursors[5] = &madeWindows;
        outer->WindowFactory = [&](TForm&) -> std::unique_ptr<IFormWindow> {
            ++madeWindows;
            return nullptr;
        };
        expectOuter("a");
        {
            TScopedUiEnvironment inner;
            expectHeadless("abcd");
            form.Show();
            form.Hide();
            EXPECT_EQ(madeWindows, 0);
        }
        expectOuter("ab");
        form.Show();
        form.Hide();
        EXPECT_EQ(madeWindows, 1);
    }
    expectHeadless("hello");
    form.Show();
    EXPECT_EQ(madeWindows, 1);
}

} // namespace

namespace {

// Also when the form was moved to its place at its showing before its frame
// became known.
TEST(Form, TheRealFrameKeepsTheSizeTheAuthorGave) {
    TForm owner;
    owner.SetBounds(100, 100, 400, 300);
    TForm byWindow, byClient, centred(&owner);
    byWindow.SetBounds(0, 0, 205, 290);
    byClient.SetClientSize(273, 163);
    centred.SetClientSize(273, 163);
    centred.SetPosition(TFormPosition::OwnerFormCenter);
    centred.Show();
    ASSERT_NE(centred.Left(), 0);
    for (TForm* f : {&byWindow, &byClient, &centred})
        f->SetFrameInsets({3, 19, 3, 3});
    EXPECT_EQ(byWindow.Width(), 205);
    EXPECT_EQ(byWindow.Height(), 290);
    EXPECT_EQ(byWindow.ClientWidth(), 199);
    EXPECT_EQ(byWindow.ClientHeight(), 268);
    for (TForm* f : {&byClient, &centred}) {
        EXPECT_EQ(f->ClientWidth(), 273);
        EXPECT_EQ(f->ClientHeight(), 163);
        EXPECT_EQ(f->Width(), 279);
    }
}

// A dialog centred on its owner is centred in screen pixels, at the scale of
// the owner's screen, wherever that screen lies: a 283 × 300 unit dialog at
// 96 dpi and at 192 dpi, on the primary screen, on a screen to its right and
// on one left of it. Its place in units at that scale lands within half a
// unit of the centre.
TEST(Form, ADialogIsCentredOnItsOwnerInScreenPixels) {
    const struct {
        int dpi;
        TBounds owner;
    } cases[] = {
        {96, {100, 80, 420, 500}},     {192, {100, 80, 420, 500}},    {96, {1920, 200, 840, 1000}},
        {192, {3000, 150, 840, 1000}}, {192, {-1600, -40, 900, 700}}, {144, {2561, 7, 617, 777}},
    };
    for (const auto& c : cases) {
        const TUiScale scale(c.dpi);
        SCOPED_TRACE("dpi " + std::to_string(c.dpi) + ", owner at " + std::to_string(c.owner.left));
        const TPoint place = CentredOnOwner(c.owner, scale, 283, 300);
        const int width = scale.Length(283);
        const int height = scale.Length(300);
        const int gapLeft = scale.Edge(place.x) - c.owner.left;
        const int gapRight = c.owner.left + c.owner.width - (scale.Edge(place.x) + width);
        const int gapTop = scale.Edge(place.y) - c.owner.top;
        const int gapBottom = c.owner.top + c.owner.height - (scale.Edge(place.y) + height);
        const int halfUnit = (c.dpi + 2 * TUiScale::kDesignDpi - 1) / (2 * TUiScale::kDesignDpi);
        EXPECT_LE(std::abs(gapLeft - gapRight), 1 + 2 * halfUnit) << gapLeft << " " << gapRight;
        EXPECT_LE(std::abs(gapTop - gapBottom), 1 + 2 * halfUnit) << gapTop << " " << gapBottom;
    }
}

// A dialog made at the program's start, at the scale of the primary screen,
// opens centred on an owner that has since gone to a screen of twice that
// scale, right of the primary one, and takes that scale; back on the primary
// screen the next showing takes its scale again.

// A tool window opens left of its owner, top edges level and a small gap
// between, or right of it where the left has no room on the primary screen;
// an owner on a screen left of the primary one keeps it on its left.
TEST(Form, AToolWindowOpensBesideItsOwner) {
    const struct {
        int dpi;
        TBounds owner;
        bool left;
    } cases[] = {
        {96, {960, 80, 205, 290}, true},  {192, {1920, 160, 410, 580}, true}, {96, {100, 80, 205, 290}, false},
        {192, {200, 80, 410, 580}, false}, {144, {-900, 40, 308, 435}, true},
    };
    for (const auto& c : cases) {
        const TUiScale scale(c.dpi);
        SCOPED_TRACE("dpi " + std::to_string(c.dpi) + ", owner at " + std::to_string(c.owner.left));
        const TPoint place = BesideOwner(c.owner, scale, 305);
        const int left = scale.Edge(place.x);
        const int right = left + scale.Length(305);
        const int halfUnit = (c.dpi + 2 * TUiScale::kDesignDpi - 1) / (2 * TUiScale::kDesignDpi);
        EXPECT_LE(std::abs(scale.Edge(place.y) - c.owner.top), halfUnit);
        if (c.left) {
            EXPECT_LE(right, c.owner.left);
            EXPECT_GE(right, c.owner.left - scale.Length(4) - 2 * halfUnit);
        } else {
            EXPECT_GE(left, c.owner.left + c.owner.width);
            EXPECT_LE(left, c.owner.left + c.owner.width + scale.Length(4) + 2 * halfUnit);
        }
    }
}
TEST(Form, ADialogOpensAtTheScaleOfItsOwnersScreen) {
    TForm owner;
    owner.SetBounds(100, 100, 400, 300);
    TForm dialog(&owner);
    dialog.SetBorderStyle(TBorderStyle::Dialog);
    dialog.SetPosition(TFormPosition::OwnerFormCenter);
    dialog.SetClientSize(200, 100);
    std::vector<int> resizedAt;
    dialog.OnResize = [&] { resizedAt.push_back(dialog.Scale().Dpi()); };
    for (const int dpi : {192, 96}) {
        SCOPED_TRACE("owner at " + std::to_string(dpi) + " dpi");
        owner.SetScale(TUiScale(dpi));
        owner.SetBounds(dpi == 192 ? 700 : 100, 100, 400, 300); // in units of its screen's scale
        dialog.Show();
        EXPECT_EQ(dialog.Scale().Dpi(), dpi);
        const TBounds o = owner.ScreenRect();
        const TBounds d = dialog.ScreenRect();
        EXPECT_LE(std::abs((d.left - o.left) - (o.left + o.width - d.left - d.width)), 2);
        EXPECT_LE(std::abs((d.top - o.top) - (o.top + o.height - d.top - d.height)), 2);
        EXPECT_EQ(dialog.ClientWidth(), 200);
        dialog.Hide();
    }
    EXPECT_EQ(resizedAt, (std::vector<int>{192, 96}));
}

// A form hidden and shown again comes back as a newly made one: no control
// focused, no field's text selected, and the exit handler of the field that
// had the focus does not run, neither at the hiding nor later.
TEST(Form, AFormShownAgainStartsWithNothingFocusedOrSelected) {
    TForm form;
    TEdit first(&form), second(&form);
    first.SetText("one");
    second.SetText("two");
    int exits = 0;
    second.OnExit = [&] { ++exits; };
    form.Show();
    first.SetFocus();
    form.KeyDown(kKeyTab, {});
    ASSERT_TRUE(second.Focused());
    ASSERT_TRUE(second.AllSelected());
    form.Hide();
    form.Show();
    EXPECT_EQ(form.FocusedControl(), nullptr);
    EXPECT_FALSE(second.AllSelected());
    EXPECT_EQ(form.KeyPress('x'), 'x');
    EXPECT_EQ(second.Text(), "two");
    first.SetFocus();
    EXPECT_EQ(exits, 0);
}

// A panel wider than its scroller scrolls under arrow buttons, which vanish
// once the scroller is wide enough.
TEST(PageScroller, ArrowsScrollAWiderChild) {
    TForm form;
    TPageScroller scroller(&form);
    scroller.SetBounds(0, 0, 100, 70);
    TPanel panel(&scroller);
    panel.SetBounds(0, 0, 185, 70);
    auto arrows = [&] {
        std::vector<TSpeedButton*> out;
        for (TControl* c : scroller.Children())
            if (c != &panel)
                out.push_back(static_cast<TSpeedButton*>(c));
        return out;
    };
    ASSERT_EQ(arrows().size(), 2u);
    EXPECT_EQ(scroller.Children().front(), &panel); // the arrows lie above it
    TSpeedButton* back = arrows()[0];
    TSpeedButton* forward = arrows()[1];
    EXPECT_FALSE(back->Visible());
    EXPECT_TRUE(forward->Visible());
    for (int i = 0; i < 10; ++i)
        forward->Click();
    EXPECT_EQ(scroller.Position(), 85);
    EXPECT_EQ(panel.Left(), -85);
    EXPECT_TRUE(back->Visible());
    EXPECT_FALSE(forward->Visible());
    scroller.SetWidth(200);
    EXPECT_EQ(panel.Left(), 0);
    EXPECT_FALSE(back->Visible());
    EXPECT_FALSE(forward->Visible());
}

} // namespace
