#pragma once

#include "stage/scene/Node.h"

namespace stage {

// Plain node used as the base of screens; it takes the design size of the view when there is one.
class LayerNode : public Node {
public:
    static LayerNode* create();
    bool init() override;

    // Where the screen's own paths start (the root of its layout), and the sheet of values its layout reads;
    // null when the screen has none. The test driver starts its paths at them.
    virtual Node* layoutRoot() const { return nullptr; }
    virtual Node* valueSheet() const { return nullptr; }

protected:
    LayerNode() = default;
};

} // namespace stage
