#include "editor/Modpbox.h"

// The notices come from the window system; an unassigned event ignores them.
void TMPaintbox::DoMouseEnter() {
    if (OnMouseEnter)
        OnMouseEnter();
}

void TMPaintbox::DoMouseLeave() {
    if (OnMouseLeave)
        OnMouseLeave();
}
