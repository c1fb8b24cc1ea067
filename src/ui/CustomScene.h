#pragma once

#include "stage/scene/SceneRoot.h"

namespace stage {
class Node;
}

namespace Holvaren::Qel::Scene {
class SceneBase;
}

// The container of one screen: child 0 is the engine's default camera, child 1 the screen layer "BaseUI".
// Nothing may be added before the screen layer.
class CustomScene : public stage::SceneRoot {
public:
    static CustomScene* create();
    // The canonical screen tree around a screen made by its create(root): the screen is named "BaseUI", the
    // layout root becomes its child (after the value sheet), the container is named "Scene". Null when screen
    // is null (root is then left to the autorelease pool). Every screen's createScene uses it, and tests of
    // other areas use it to build a running screen (see Util::Utility::changeScene).
    static CustomScene* createWith(Holvaren::Qel::Scene::SceneBase* screen, stage::Node* root);
    // The same on this container: screen named "BaseUI" with root as its child, added here, and this named
    // "Scene". False, and nothing changes, when screen is null.
    bool adopt(Holvaren::Qel::Scene::SceneBase* screen, stage::Node* root);

    // The child "BaseUI", or null when there is none.
    virtual Holvaren::Qel::Scene::SceneBase* getBaseLayer();
};
