#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/suButtons.h"
#include "ui/suControl.h"
#include "ui/suPixelImage.h"

class TPageControl;

// One page of a page control; it fills the page area and is visible while active.
class TTabSheet : public TControl {
public:
    explicit TTabSheet(TPageControl& pageControl);
    TControlKind Kind() const override { return TControlKind::TabSheet; }

    TPageControl& PageControl() const { return m_pageControl; }
    int PageIndex() const;
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption) { m_caption = std::move(caption); }
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index) { m_imageIndex = index; }

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

private:
    TPageControl& m_pageControl;
    std::string m_caption;
    int m_imageIndex = -1;
};

enum class TTabPosition { Top, Bottom };

// Pages behind tabs; a tab shows a caption and an icon of Images(). Choosing a tab
// asks OnChanging (which may refuse), shows the page (its OnShow) and then runs
// OnChange; setting the page from code runs only the pages' OnHide and OnShow.
// The backend reports the height of the tab strip, and a user's pick in two steps
// (CanChangeByUser, then TabSelectedByUser); SelectTabByUser does both.
class TPageControl : public TControl {
public:
    explicit TPageControl(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::PageControl; }

    const std::vector<TTabSheet*>& Pages() const { return m_pages; }
    int ActivePageIndex() const { return m_active; }
    TTabSheet* ActivePage() const;
    void SetActivePageIndex(int index);
    void SetActivePage(TTabSheet* page);

    TTabPosition TabPosition() const { return m_tabPosition; }
    void SetTabPosition(TTabPosition position);
    std::vector<TPixelImage>& Images() { return m_images; }
    const std::vector<TPixelImage>& Images() const { return m_images; }
    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int height);
    TBounds ClientRect() const override;

    bool CanChangeByUser();
    void TabSelectedByUser(int index);
    bool SelectTabByUser(int index);

    std::function<void(bool& allowChange)> OnChanging;
    TNotifyEvent OnChange;

private:
    friend class TTabSheet;

    std::vector<TTabSheet*> m_pages;
    int m_active = -1;
    TTabPosition m_tabPosition = TTabPosition::Top;
    std::vector<TPixelImage> m_images;
    int m_tabHeight = 22;
};

// Shows a wider child (the first one added) in a narrower space: when the child
// does not fit, arrow buttons at both ends scroll it.
class TPageScroller : public TControl {
public:
    explicit TPageScroller(TControl* parent);
    TControlKind Kind() const override { return TControlKind::PageScroller; }

    int Position() const { return m_position; }
    void SetPosition(int position);
    int ButtonSize() const { return kButtonSize; }
    void Realign() override;

protected:
    void ChildAdded(TControl* child) override;
    void ChildPlaced(TControl* child) override;

private:
    static constexpr int kButtonSize = 12;
    static constexpr int kStep = 20;

    TControl* Content() const;

    std::unique_ptr<TSpeedButton> m_back;
    std::unique_ptr<TSpeedButton> m_forward;
    int m_position = 0;
};
