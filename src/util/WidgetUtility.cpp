/*
 * Null-tolerant helpers over the stage layer, all of them static, so none of them needs the object
 * that getInstance makes. The loaders pass a path to the shared LayoutLoader and log a null
 * result, but still return it, which leaves the test to the caller. A loaded tree is walked with
 * find, whose result, null included, can go straight into the setters. addTouchUIEvent and setText
 * choose by dynamic_cast what to do, so a node of an unsuitable kind is left as it was.
 */
#include "util/WidgetUtility.h"

#include "stage/layout/LayoutLoader.h"
#include "stage/layout/Timeline.h"
#include "stage/scene/Node.h"
#include "stage/system/Log.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/TextInput.h"
#include "stage/widgets/TextLabel.h"
#include "util/Utility.h"

namespace Holvaren::Util {

WidgetUtility* WidgetUtility::mInstance = nullptr;

WidgetUtility* WidgetUtility::getInstance() {
    if (mInstance == nullptr) {
        mInstance = new WidgetUtility();
    }
    return mInstance;
}

stage::Node* WidgetUtility::loadUI(std::string path) {
    stage::Node* root = stage::LayoutLoader::instance().loadTree(path);
    if (root == nullptr) {
        stage::Log::debug("WidgetUtility: no layout " + path);
    }
    return root;
}

stage::Timeline* WidgetUtility::loadAnimation(std::string path) {
    stage::Timeline* timeline = stage::LayoutLoader::instance().loadTimeline(path);
    if (timeline == nullptr) {
        stage::Log::debug("WidgetUtility: no timeline in " + path);
    }
    return timeline;
}

stage::Timeline* WidgetUtility::runAnimation(stage::Node* node, std::string path) {
    stage::Timeline* timeline = loadAnimation(std::move(path));
    // The timeline is returned even when node is null and nothing ran, so a non-null result tells
    // only that the file loaded.
    if (timeline != nullptr && node != nullptr) {
        node->run(timeline);
    }
    return timeline;
}

void WidgetUtility::addTouchUIEvent(stage::Node* widget, TouchHandler handler) {
    auto* control = dynamic_cast<stage::Control*>(widget);
    if (control == nullptr) {
        stage::Log::debug("WidgetUtility: touch wiring of a missing widget");
        return;
    }
    control->setTouchEnabled(true);
    control->setTouchListener(std::move(handler));
}

std::string WidgetUtility::getUserData(const stage::Node* node) {
    return node == nullptr ? std::string() : node->getUserData();
}

void WidgetUtility::getUserDataContainer(const stage::Node* node, std::vector<std::string>* out,
                                         std::string separators) {
    Utility::split(out, getUserData(node), std::move(separators));
}

stage::Node* WidgetUtility::find(stage::Node* from, const std::string& path) {
    stage::Node* node = from;
    std::size_t start = 0;
    // For "Panel/Loading" the first pass takes characters 0 to 4 and moves start to 6; the second
    // takes the rest and moves start to 14, past the size of 13, which ends the loop.
    while (node != nullptr && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        // Empty steps are skipped, so "/Panel//Loading" reaches the same node and an empty path
        // gives from itself.
        if (end > start) {
            node = node->child(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return node;
}

void WidgetUtility::setVisible(stage::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

void WidgetUtility::setText(stage::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<stage::TextLabel*>(node)) {
        label->setText(text);
    } else if (auto* button = dynamic_cast<stage::PushButton*>(node)) {
        button->setTitle(text);
    } else if (auto* input = dynamic_cast<stage::TextInput*>(node)) {
        input->setText(text);
    }
}

} // namespace Holvaren::Util
