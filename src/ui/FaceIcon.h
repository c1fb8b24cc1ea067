#pragma once

#include "ui/Object.h"

namespace Holvaren::Qel::Icon {

// An officer's face: the bound node's first child holds "FaceFrame" and the face pictures in face order.
class FaceIcon : public Object {
public:
    // Null when the widget's own initialisation fails; otherwise autoreleased.
    static FaceIcon* create(stage::Node* node, int face);

    virtual bool init(stage::Node* node, int face);

    // Shows face number face (from 0) and hides the others; "FaceFrame" keeps its visibility. A number
    // without a picture shows none; a node without a first child shows nothing.
    void setFace(int face);

    stage::Node* getNode() const { return mNode; }

private:
    stage::Node* mNode = nullptr;
};

} // namespace Holvaren::Qel::Icon
