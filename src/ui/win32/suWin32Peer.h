#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

#include "platform/win32/suWin32ScopedHandles.h"
#include "ui/suControl.h"
#include "ui/suUiScale.h"

class TWin32FormWindow;

// What a kind's window is made of: its class (which also decides its window
// procedure), the styles it adds to those of every child window, and whether
// the common control is subclassed so that its keys, focus and pointer go
// through the form.
struct TWin32WindowSpec {
    const char* className = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    bool subclass = false;
};

// The backend's side of one control: its window, and the guard that keeps a
// change made from the model from coming back as a user's. What every control
// does is here; what one kind does differently (its window, how it shows its
// state, text, pictures and items, and what its notices mean) is a virtual
// that the kind's peer, made by MakePeer, overrides. The window procedures
// crack the messages and call the peer's public entry points.
class TWin32Peer : public IControlPeer {
public:
    TWin32Peer(TWin32FormWindow& owner, TControl& control) : m_owner(owner), m_control(control) {}
    TWin32Peer(const TWin32Peer&) = delete;
    TWin32Peer& operator=(const TWin32Peer&) = delete;

    void Changed(TChange what) override;
    void TrackPopup(TPopupMenu& menu, TPoint screen) override;

    virtual void Create(HWND parent);
    // The form now shows at another scale: place, letter and draw anew.
    virtual void Rescaled();
    // The form was hidden; a kind whose window keeps what the user did in it
    // (a field's caret) lets go of it.
    virtual void FormHidden() {}
    TUiScale Scale() const;

    TControl& Control() const { return m_control; }
    HWND Handle() const { return m_hwnd; }
    TWin32FormWindow& Owner() const { return m_owner; }
    bool Gone() const { return m_gone; }
    bool Syncing() const { return m_syncing; }
    bool Destroying() const;
    bool& SwallowChar();
    std::string& TipText();
    HBRUSH Brush(COLORREF color);

    virtual bool Command(int code);
    virtual bool Notify(const NMHDR& header, LRESULT& result);
    virtual bool Scroll(int code, int thumb);
    virtual COLORREF BackColor() const;
    virtual void Paint(HDC dc, const RECT& rc);

    void PointerMoved();
    void PointerLeft();
    virtual void Click() {}
    virtual void LeftPressed() {}
    virtual void LeftReleased(bool /*inside*/) {}
    virtual bool RightUpAsksForMenu() const { return true; }
    // Whether a key message goes straight to the window, past the form's key
    // handling (a kind whose window has a use of its own for Enter and Esc).
    virtual bool KeepsKey(UINT /*msg*/, WPARAM /*key*/) { return false; }

protected:
    virtual TWin32WindowSpec Spec() const;
    virtual void Created(HWND /*parent*/) {}
    virtual std::optional<std::string> ShownText() const { return std::nullopt; }
    virtual void PlaceWindow(const TBounds& bounds);
    virtual void Show(bool visible);
    virtual void Enable(bool enabled);
    virtual void SyncAll() { SyncState(); }
    virtual void SyncState();
    virtual void SyncItems() {}
    virtual void PictureChanged();
    virtual void ApplyFont();
    virtual void ModalChanged() {}
    virtual void HotChanged() {}
    virtual void Detach();

    void Adopt(HWND window) { m_hwnd = window; }
    void Place();
    static void PlaceDescendants(const TControl& control);
    void Invalidate(bool erase = false) const { InvalidateRect(m_hwnd, nullptr, erase ? TRUE : FALSE); }
    bool Hot() const { return m_hot; }
    HFONT Font(const TFont& font);
    void SetText(const std::string& text);
    std::string WindowText() const;

private:
    TWin32FormWindow& m_owner;
    TControl& m_control;
    HWND m_hwnd = nullptr;
    TChildWindow m_childWindow;
    bool m_syncing = false;
    bool m_hot = false;
    bool m_tracking = false;
    bool m_gone = false;
};

// A peer whose kind's model class is TModel.
template <typename TModel> class TWin32PeerOf : public TWin32Peer {
public:
    TWin32PeerOf(TWin32FormWindow& owner, TModel& model) : TWin32Peer(owner, model) {}

protected:
    TModel& Model() const { return static_cast<TModel&>(Control()); }
};
