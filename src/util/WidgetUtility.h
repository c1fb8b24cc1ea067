#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/scene/Counted.h"
#include "stage/widgets/Control.h"

namespace stage {
class Node;
class Timeline;
} // namespace stage

namespace Holvaren::Util {

// Loads layout files, wires touches and reads the texts that layout nodes carry as user data. Every lookup
// and setter here is null-safe: a missing node is absent, and setting something on it does nothing.
class WidgetUtility : public stage::Counted {
public:
    using TouchHandler = std::function<void(stage::Node*, stage::TouchPhase)>;

    // Made on first use, never destroyed.
    static WidgetUtility* getInstance();

    // A new tree (autoreleased) or timeline (autoreleased) from a layout file; null and a debug line for a
    // missing or malformed file.
    static stage::Node* loadUI(std::string path);
    static stage::Timeline* loadAnimation(std::string path);
    // loadAnimation, then the timeline run on node (which then holds it); not run when node is null.
    static stage::Timeline* runAnimation(stage::Node* node, std::string path);

    // Switches the widget's touches on and installs handler as its only listener. Does nothing for null or
    // for a node that is not a widget.
    static void addTouchUIEvent(stage::Node* widget, TouchHandler handler);

    // The node's user data; "" for a null node or one without user data.
    static std::string getUserData(const stage::Node* node);
    // Replaces *out with the user data split at any of the separators (see Utility::split).
    static void getUserDataContainer(const stage::Node* node, std::vector<std::string>* out,
                                     std::string separators);

    // The node at a path of names ("Panel/Loading"), each among the direct children of the one before; null
    // when any step is missing or from is null.
    static stage::Node* find(stage::Node* from, const std::string& path);
    template <class T>
    static T* findAs(stage::Node* from, const std::string& path) {
        return dynamic_cast<T*>(find(from, path));
    }
    static void setVisible(stage::Node* node, bool visible);
    // Text of a text label, title of a button or content of a text field.
    static void setText(stage::Node* node, const std::string& text);

private:
    WidgetUtility() = default;
    ~WidgetUtility() override = default;

    static WidgetUtility* mInstance;
};

} // namespace Holvaren::Util
