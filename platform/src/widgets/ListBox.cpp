#include "stage/widgets/ListBox.h"

namespace stage {

ListBox* ListBox::create() {
    auto* widget = new ListBox();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

void ListBox::pushItem(Control* item) {
    if (item == nullptr) {
        return;
    }
    attach(item);
    layoutItems();
}

void ListBox::clearItems() {
    // Held while they go: an item's exit hook may remove or release another item.
    RetainVector<Control> held;
    for (Control* item : items()) {
        held.pushBack(item);
    }
    for (Control* item : held) {
        detachChild(item);
    }
}

std::vector<Control*> ListBox::items() const {
    std::vector<Control*> found;
    for (Node* node : children()) {
        if (auto* item = dynamic_cast<Control*>(node)) {
            found.push_back(item);
        }
    }
    return found;
}

Size ListBox::getInnerSize() const {
    Size inner{getContentSize().width, 0.0f};
    for (const Control* item : items()) {
        inner.height += item->getContentSize().height;
    }
    return inner;
}

void ListBox::layoutItems() {
    // Positions are bottom-left based: the first item sits at the top of the inner area.
    float top = getInnerSize().height;
    for (Control* item : items()) {
        top -= item->getContentSize().height;
        item->setPosition(Vec2{0.0f, top});
    }
}

} // namespace stage
