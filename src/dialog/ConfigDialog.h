#pragma once

#include "ui/DialogBase.h"

namespace stage {
class Node;
}

namespace Holvaren::Qel::Dialog {

// The main screen's options: the supporter store, back to the title, short skirmish waits ("FastRPGBattle"),
// help and close.
class ConfigDialog : public DialogBase {
public:
    static ConfigDialog* create(stage::Node* node);
    virtual bool init(stage::Node* node);

    // Shows the stored switch.
    void initDialog();

private:
    void switchBattle(stage::Node* text);
};

} // namespace Holvaren::Qel::Dialog
