#pragma once

#include <map>
#include <string>

#include <rapidjson/document.h>

#include "ui/DialogBase.h"

namespace stage {
class Node;
}

namespace Holvaren::Qel::Dialog {

// The game's help: a list of topic buttons and a scrolling text. Texts come from "res/Data/Help.json".
class HelpDialog : public DialogBase {
public:
    static HelpDialog* create(stage::Node* node);
    virtual bool init(stage::Node* node);

    // Nothing to refresh: the dialog is complete after init.
    void initDialog() {}

    // The text of a topic button; "" for one the file does not give.
    std::string getTopicText(const std::string& topic) const;

private:
    void showTopic(const std::string& topic);
    void close();

    rapidjson::Document mDocument;
    std::map<std::string, std::string> mTopics;
};

} // namespace Holvaren::Qel::Dialog
