/*
 * Keeps the page index of a swipeable widget within the pages it has at the moment.
 */
#include "stage/widgets/Pager.h"

#include <algorithm>

namespace stage {

Pager* Pager::create() {
    auto* widget = new Pager();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

int Pager::currentPage() const {
    const int count = pageCount();
    if (count == 0) {
        return -1;
    }
    // Clamped on reading, as the page count can shrink: a stored 4 with 3 pages reads as 2.
    return std::clamp(mPage, 0, count - 1);
}

void Pager::scrollToPage(int index) {
    setCurrentPage(index);
}

void Pager::setCurrentPage(int index) {
    if (index >= 0 && index < pageCount()) {
        mPage = index;
    }
}

void Pager::swipe(int direction) {
    const int current = currentPage();
    if (current < 0 || direction == 0) {
        return;
    }
    // setCurrentPage() ignores a step past either end.
    setCurrentPage(current + (direction > 0 ? 1 : -1));
}

} // namespace stage
