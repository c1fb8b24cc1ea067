#pragma once

#include <string>

namespace stage {
class Node;
}

namespace Holvaren::Qel::Icon {
class FaceIcon;
}

namespace Holvaren::Qel::Plate {

// How the list rows take their own small layout file: its "Panel" moves into the row and the rest of the
// file is dropped.
class PlateLayout {
public:
    PlateLayout() = delete;

    // Loads path and moves its child "Panel" into plate. Null when the file or its "Panel" is missing (the
    // loader has written the debug line); the plate then stays empty.
    static stage::Node* takePanel(stage::Node* plate, const std::string& path);

    struct FacePanel {
        stage::Node* panel = nullptr;
        Icon::FaceIcon* face = nullptr;
    };
    // The rows that show a face (history, ranking): takePanel, then a face icon (face 0) on the panel's
    // "Face" as the plate's child, and the panel's size as the plate's. Both null without the panel.
    static FacePanel takeFacePanel(stage::Node* plate, const std::string& path);
};

} // namespace Holvaren::Qel::Plate
