#pragma once

#include "stage/widgets/Control.h"

namespace stage {

// Page view: its children are its pages, in order. An index outside the pages is ignored, so a target of -1
// (no pages) goes nowhere. Touch is on from creation.
class Pager : public Control {
public:
    static Pager* create();

    void addPage(Node* page) { attach(page); }
    int pageCount() const { return childCount(); }
    // -1 when there are no pages.
    int currentPage() const;
    // Turns to the page; the turn is shown as done at once.
    void scrollToPage(int index);
    // Shows the page at once, without a turn.
    void setCurrentPage(int index);
    // The player's swipe: +1 next page, -1 previous; stops at the ends.
    void swipe(int direction);

    bool reactsToTouch() const override { return true; }

protected:
    Pager() { setTouchEnabled(true); }

private:
    int mPage = 0;
};

} // namespace stage
