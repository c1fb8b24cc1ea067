#pragma once

#include <string>
#include <vector>

namespace stage {
class Node;
}

namespace Holvaren::Qel::Icon {

// The one rule of every icon that shows one of several pictures drawn into its layout: hide the pictures of
// a container, then show at most one. A null container changes nothing.
class PictureSelection {
public:
    PictureSelection() = delete;

    // Hides every child not named in leftAlone, then shows the n-th of them, counted from first. No match
    // (n below first or past the last picture) leaves them all hidden.
    static void showCounted(stage::Node* container, int n, int first,
                            const std::vector<std::string>& leftAlone);
    // Hides every child, then shows the one named name when there is one.
    static void showNamed(stage::Node* container, const std::string& name);
};

} // namespace Holvaren::Qel::Icon
