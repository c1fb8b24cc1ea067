#pragma once

#include <functional>
#include <vector>

#include "dialog/PickOneDialog.h"
#include "model/ModelForward.h"

namespace Holvaren::Qel::Icon {
class FaceIcon;
}

namespace Holvaren::Qel::Dialog {

// The player's pick of one officer: officer rows and a pane with his face, name, equipment, post and six
// values, which show "?" where the player may not see them. The first officer opens with his values hidden;
// touching his row applies the player's view of him. Submit with nobody picked only closes.
class SelectHumanDialog : public PickOneDialog<Human::Human> {
public:
    static SelectHumanDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // The list is read during the call only; a null list changes nothing.
    void initDialog(const std::vector<Human::Human*>* humans);
    // The pane for the officer (null: its empty state); blind shows "?" for the six values.
    void setInfo(Human::Human* human, bool blind);

protected:
    Plate::ListViewMiniPlate* createRow(Human::Human* human, std::function<void()> touched) override;
    // A touched row: shown as the player's officer sees him.
    void setInfo(Human::Human* human) override;

private:
    using Object::init;

    Icon::FaceIcon* mFaceIcon = nullptr;
    bool mOpening = false;
};

} // namespace Holvaren::Qel::Dialog
