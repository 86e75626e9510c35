#include "ui/win32/suWin32FormMenus.h"

#include <vector>

#include "ui/suMenu.h"
#include "ui/win32/suWin32GuiHandles.h"

namespace {

// Leaf items get the command ids 1, 2, ... in the order of commands.
void BuildMenu(HMENU menu, const TMenuItem& parent, std::vector<TMenuItem*>& commands) {
    for (const auto& item : parent.Items()) {
        if (item->IsSeparator()) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::string text = item->Caption();
        if (const std::string keys = item->ShortCutText(); !keys.empty())
            text += "\t" + keys;
        const UINT flags = (item->Enabled() ? 0 : MF_GRAYED) | (item->Checked() ? MF_CHECKED : 0);
        if (!item->Items().empty()) {
            TScopedMenu sub(CreatePopupMenu());
            BuildMenu(sub.Get(), *item, commands);
            AppendMenuA(menu, MF_POPUP | flags, reinterpret_cast<UINT_PTR>(sub.Get()), text.c_str());
            sub.Release(); // owned by the parent menu from here on
        } else {
            commands.push_back(item.get());
            AppendMenuA(menu, MF_STRING | flags, commands.size(), text.c_str());
        }
    }
}

} // namespace

// The menu is built afresh for each pop-up, so it shows the actions' current
// captions and states; the picked item is clicked after the menu has closed.
void ShowPopupMenu(HWND window, TPopupMenu& popup, TPoint screen) {
    std::vector<TMenuItem*> commands;
    TScopedMenu menu(CreatePopupMenu());
    BuildMenu(menu.Get(), popup.Items(), commands);
    SetForegroundWindow(window);
    const int picked = TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x,
                                      screen.y, 0, window, nullptr);
    if (picked > 0 && picked <= static_cast<int>(commands.size()))
        commands[picked - 1]->Click();
}
