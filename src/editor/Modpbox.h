#pragma once

#include "ui/suPaintBox.h"

// A paint box that also reports the pointer entering and leaving it.
class TMPaintbox : public TPaintBox {
public:
    explicit TMPaintbox(TControl* parent) : TPaintBox(parent) {}

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void DoMouseEnter() override;
    void DoMouseLeave() override;
};
