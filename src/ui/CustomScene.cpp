/*
 * Wraps a screen layer in a scene container and names both, so that the layer can be found again
 * by name. createWith makes the container and leaves the assembly to adopt.
 */
#include "ui/CustomScene.h"

#include "stage/system/Log.h"
#include "ui/SceneBase.h"

CustomScene* CustomScene::create() {
    auto* scene = new CustomScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

CustomScene* CustomScene::createWith(Holvaren::Qel::Scene::SceneBase* screen, stage::Node* root) {
    // Checked before create so that no container is made for nothing.
    if (screen == nullptr) {
        stage::Log::debug("CustomScene: no screen to show");
        return nullptr;
    }
    CustomScene* scene = create();
    if (scene == nullptr || !scene->adopt(screen, root)) {
        return nullptr;
    }
    return scene;
}

bool CustomScene::adopt(Holvaren::Qel::Scene::SceneBase* screen, stage::Node* root) {
    if (screen == nullptr) {
        stage::Log::debug("CustomScene: no screen to show");
        return false;
    }
    // getBaseLayer searches for exactly this name, so the two must change together.
    screen->setName("BaseUI");
    if (root != nullptr) {
        screen->attach(root);
    }
    setName("Scene");
    attach(screen);
    return true;
}

Holvaren::Qel::Scene::SceneBase* CustomScene::getBaseLayer() {
    return dynamic_cast<Holvaren::Qel::Scene::SceneBase*>(child("BaseUI"));
}
