#pragma once

#include <vector>

#include "stage/widgets/Control.h"

namespace stage {

// Vertical list view. Its items are its widget children, in order; each push lays the items out top-down by
// their content sizes. Touch is on from creation.
class ListBox : public Control {
public:
    static ListBox* create();

    // Appends the widget as the last item (ignored when null).
    void pushItem(Control* item);
    void clearItems();
    std::vector<Control*> items() const;
    // Total height of the items.
    Size getInnerSize() const;
    // Positions every item below the one before it, the first at the top.
    void layoutItems();

    void setScrollBarEnabled(bool enabled) { mScrollBar = enabled; }
    bool isScrollBarEnabled() const { return mScrollBar; }

    bool reactsToTouch() const override { return true; }

protected:
    ListBox() { setTouchEnabled(true); }

private:
    bool mScrollBar = true;
};

} // namespace stage
