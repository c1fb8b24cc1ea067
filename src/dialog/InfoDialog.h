#pragma once

#include "online/Syndrel.h"
#include "ui/DialogBase.h"

namespace stage {
class ListBox;
class Node;
} // namespace stage

namespace Holvaren::Qel::Dialog {

// The web service's notices: a list of their titles and a pane with the chosen one's title and body. Only the
// title screen has one, on "Panel/Info".
class InfoDialog : public DialogBase {
public:
    static InfoDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // Empties the list, shows the running screen's connecting overlay and, after its delay, asks for the
    // notices; the reply fills the list, whatever its error, and hides the overlay.
    void initDialog();

private:
    void fill(const std::vector<Syndrel::Information>& notices);
    void show(const Syndrel::Information& notice);

    stage::ListBox* mListView = nullptr;
    stage::Node* mDescriptionText = nullptr;
    Syndrel::Syndrel mSyndrel;
};

} // namespace Holvaren::Qel::Dialog
