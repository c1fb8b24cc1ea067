#pragma once

#include "stage/scene/Node.h"

namespace stage {

// Plain node used as the base of screens; it takes the design size of the view when there is one.
class LayerNode : public Node {
public:
    static LayerNode* create();
    bool init() override;

protected:
    LayerNode() = default;
};

} // namespace stage
