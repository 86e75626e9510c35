#include "ui/suPageControl.h"

#include <algorithm>

TTabSheet::TTabSheet(TPageControl& pageControl) : TControl(&pageControl), m_pageControl(pageControl) {
    SetVisible(false);
    SetAlign(TAlign::Client);
    m_pageControl.m_pages.push_back(this);
}

int TTabSheet::PageIndex() const {
    const auto& pages = m_pageControl.Pages();
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

TTabSheet* TPageControl::ActivePage() const {
    return m_active >= 0 && m_active < static_cast<int>(m_pages.size()) ? m_pages[m_active] : nullptr;
}

// An index outside the pages leaves no page active.
void TPageControl::SetActivePageIndex(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        index = -1;
    if (index == m_active)
        return;
    TTabSheet* old = ActivePage();
    m_active = index;
    TTabSheet* now = ActivePage();
    if (old) {
        old->SetVisible(false);
        if (old->OnHide)
            old->OnHide();
    }
    Notify(TChange::State);
    if (now) {
        now->SetVisible(true);
        if (now->OnShow)
            now->OnShow();
    }
}

void TPageControl::SetActivePage(TTabSheet* page) {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    SetActivePageIndex(it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin()));
}

void TPageControl::SetTabPosition(TTabPosition position) {
    m_tabPosition = position;
    Notify(TChange::State);
    Realign();
}

void TPageControl::SetTabHeight(int height) {
    if (height == m_tabHeight)
        return;
    m_tabHeight = height;
    Realign();
}

// The page area leaves the tab strip and a 4-pixel frame on the other sides.
TBounds TPageControl::ClientRect() const {
    const int top = m_tabPosition == TTabPosition::Top ? m_tabHeight + 2 : 4;
    return {4, top, std::max(Width() - 8, 0), std::max(Height() - m_tabHeight - 6, 0)};
}

bool TPageControl::CanChangeByUser() {
    bool allow = true;
    if (OnChanging)
        OnChanging(allow);
    return allow;
}

void TPageControl::TabSelectedByUser(int index) {
    SetActivePageIndex(index);
    if (OnChange)
        OnChange();
}

bool TPageControl::SelectTabByUser(int index) {
    if (!Enabled() || index == m_active || !CanChangeByUser())
        return false;
    TabSelectedByUser(index);
    return true;
}

TPageScroller::TPageScroller(TControl* parent) : TControl(parent) {
    m_back = std::make_unique<TSpeedButton>(this);
    m_forward = std::make_unique<TSpeedButton>(this);
    m_back->SetCaption("<");
    m_forward->SetCaption(">");
    m_back->SetVisible(false);
    m_forward->SetVisible(false);
    m_back->OnClick = [this] { SetPosition(m_position - kStep); };
    m_forward->OnClick = [this] { SetPosition(m_position + kStep); };
}

// The arrows stay last among the children, so they lie above the content.
void TPageScroller::ChildAdded(TControl* child) {
    if (!m_forward || child == m_forward.get())
        return;
    MoveChildToEnd(m_back.get());
    MoveChildToEnd(m_forward.get());
}

// The content's own size decides whether the arrows are needed.
void TPageScroller::ChildPlaced(TControl* child) {
    if (child == Content())
        Realign();
}

TControl* TPageScroller::Content() const {
    for (TControl* c : Children())
        if (c != m_back.get() && c != m_forward.get())
            return c;
    return nullptr;
}

void TPageScroller::SetPosition(int position) {
    m_position = position;
    Realign();
}

void TPageScroller::Realign() {
    TControl* content = Content();
    if (!m_forward)
        return;
    const int overflow = content ? content->Width() - Width() : 0;
    const bool scrolls = overflow > 0;
    m_position = scrolls ? std::clamp(m_position, 0, overflow) : 0;
    m_back->SetBounds(0, 0, kButtonSize, Height());
    m_forward->SetBounds(Width() - kButtonSize, 0, kButtonSize, Height());
    m_back->SetVisible(scrolls && m_position > 0);
    m_forward->SetVisible(scrolls && m_position < overflow);
    if (content)
        SetBoundsFromLayoutOf(content, {-m_position, 0, content->Width(), Height()});
}
