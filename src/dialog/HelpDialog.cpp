/*
 * Reads the help texts once at init and switches between the list of topics and the text of one.
 * The name of each list item in the layout doubles as the key of its text in the file's "root"
 * object. init copies the texts into mTopics, and a tap on an item has showTopic swap the list for
 * the scroll view. The close button steps back the same way, so which of the two views is visible
 * is the only record of where the player is.
 */
#include "dialog/HelpDialog.h"

#include <optional>

#include "stage/scene/Watch.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/ScrollBox.h"
#include "util/ResourceConstants.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::WidgetUtility;

namespace {
constexpr const char* kHelpFile = "res/Data/Help.json";
}

HelpDialog* HelpDialog::create(stage::Node* node) {
    auto* dialog = new HelpDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool HelpDialog::init(stage::Node* node) {
    if (!Object::init() || !bindLayout(node, CSB_HELP)) {
        return false;
    }
    stage::Node* background = WidgetUtility::find(node, "Panel/Background");
    stage::Watch<HelpDialog> self(this);
    touch(
        WidgetUtility::find(background, "CloseButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (self.get() != nullptr && phase == stage::TouchPhase::Ended) {
                self.get()->close();
            }
        },
        SEType::CANCEL);

    // A missing or damaged file still gives the dialog; the topics it lacks show nothing.
    const rapidjson::Value* root = nullptr;
    // Each test relies on the one before it, and the first that fails logs its reason and leaves
    // root null. On success root points into mDocument, so it holds only while the document is
    // neither parsed again nor destroyed.
    if (std::optional<std::string> text = stage::Files::instance().readText(kHelpFile); !text) {
        stage::Log::debug(std::string("Help: cannot read ") + kHelpFile);
    } else if (mDocument.Parse(text->c_str(), text->size()).HasParseError() || !mDocument.IsObject()) {
        stage::Log::debug(std::string("Help: ") + kHelpFile + " is not a JSON object");
    } else if (auto it = mDocument.FindMember("root"); it == mDocument.MemberEnd() || !it->value.IsObject()) {
        stage::Log::debug(std::string("Help: ") + kHelpFile + " has no object \"root\"");
    } else {
        root = &it->value;
    }
    auto* list = WidgetUtility::findAs<stage::ListBox>(background, "ListView");
    // Without the list there are no topics to wire, but the dialog is still created and can be
    // closed.
    if (list == nullptr) {
        return true;
    }
    for (stage::Node* item : list->children()) {
        const std::string name = item->getName();
        std::string topic;
        if (root != nullptr) {
            if (auto member = root->FindMember(name.c_str());
                member != root->MemberEnd() && member->value.IsString()) {
                // Copied with its stated length, so a text that contains a zero character is not
                // cut short.
                topic.assign(member->value.GetString(), member->value.GetStringLength());
            } else {
                stage::Log::debug("Help: no text for the topic \"" + name + "\"");
            }
        }
        // Each item gets an entry, empty when the file has no string for it, so its button still
        // works and opens a blank text.
        mTopics[name] = topic;
        touch(
            item,
            [self, name](stage::Node*, stage::TouchPhase phase) {
                // The name is captured by value, as the handler runs long after this loop has
                // ended.
                if (self.get() != nullptr && phase == stage::TouchPhase::Ended) {
                    self.get()->showTopic(name);
                }
            },
            SEType::CANCEL);
    }
    return true;
}

std::string HelpDialog::getTopicText(const std::string& topic) const {
    auto it = mTopics.find(topic);
    return it != mTopics.end() ? it->second : std::string();
}

void HelpDialog::showTopic(const std::string& topic) {
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    auto* view = WidgetUtility::findAs<stage::ScrollBox>(background, "ScrollView");
    if (view != nullptr) {
        // The view is shared by all topics, so it is put back to the top; otherwise a new text
        // would open at the position where the last one was left.
        view->jumpToVerticalPercent(0.0f);
    }
    WidgetUtility::setText(WidgetUtility::find(view, "Text"), getTopicText(topic));
    WidgetUtility::setVisible(WidgetUtility::find(background, "ListView"), false);
    WidgetUtility::setVisible(view, true);
}

// Works in two steps. While a text is shown, the first tap only brings the list back, and a second
// one closes the dialog. A dialog closed by this button therefore opens on the list the next time,
// with nothing to reset.
void HelpDialog::close() {
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    stage::Node* list = WidgetUtility::find(background, "ListView");
    if (list != nullptr && list->isVisible()) {
        setVisible(false);
        return;
    }
    WidgetUtility::setVisible(WidgetUtility::find(background, "ScrollView"), false);
    WidgetUtility::setVisible(list, true);
}

} // namespace Holvaren::Qel::Dialog
