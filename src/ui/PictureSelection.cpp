/*
 * Shows one picture out of a container's children, chosen by position or by name. Both ways hide
 * first and show afterwards, so a failed choice leaves no old picture behind.
 */
#include "ui/PictureSelection.h"

#include <algorithm>

#include "stage/scene/Node.h"

namespace Holvaren::Qel::Icon {

void PictureSelection::showCounted(stage::Node* container, int n, int first,
                                   const std::vector<std::string>& leftAlone) {
    if (container == nullptr) {
        return;
    }
    auto isPicture = [&leftAlone](const stage::Node* child) {
        return std::find(leftAlone.begin(), leftAlone.end(), child->getName()) == leftAlone.end();
    };
    // Hiding needs its own full pass, because the second loop returns at the match and would leave
    // later pictures visible.
    for (stage::Node* child : container->children()) {
        if (isPicture(child)) {
            child->setVisible(false);
        }
    }
    int counter = first;
    for (stage::Node* child : container->children()) {
        // Children left alone take no number: with first 1 and children A, Back, B, where Back is
        // left alone, n 2 shows B.
        if (!isPicture(child)) {
            continue;
        }
        if (counter == n) {
            child->setVisible(true);
            return;
        }
        ++counter;
    }
}

void PictureSelection::showNamed(stage::Node* container, const std::string& name) {
    if (container == nullptr) {
        return;
    }
    for (stage::Node* child : container->children()) {
        child->setVisible(false);
    }
    if (stage::Node* wanted = container->child(name)) {
        wanted->setVisible(true);
    }
}

} // namespace Holvaren::Qel::Icon
