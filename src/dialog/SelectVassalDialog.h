#pragma once

#include <functional>
#include <vector>

#include "dialog/OfficerSlotDialog.h"
#include "model/ModelForward.h"

namespace Holvaren::Qel::Plate {
class MultiChangeHumanPlate;
} // namespace Holvaren::Qel::Plate

namespace Holvaren::Qel::Dialog {

// The player's choice of his first and second vassal: his own plate, two vassal places of which one is
// selected, and his vassals as rows; a touched vassal goes into the selected place unless he sits in one.
// Submit hands the two places (null for an empty one).
class SelectVassalDialog : public OfficerSlotDialog {
public:
    using Callback = std::function<void(Human::Human* first, Human::Human* second)>;

    static SelectVassalDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    void initDialog(Human::Human* player, Human::Human* first, Human::Human* second);
    // Kept from one opening to the next.
    void setTouchCallback(Callback callback) { mCallback = std::move(callback); }
    // Every opening starts with Submit disabled.
    void setVisible(bool visible) override;

private:
    using Object::init;

    void selectPlace(bool first);
    void onRowTouched(Human::Human* human) override;

    Plate::MultiChangeHumanPlate* mPlayerPlate = nullptr;
    Plate::MultiChangeHumanPlate* mFirstPlate = nullptr;
    Plate::MultiChangeHumanPlate* mSecondPlate = nullptr;
    Callback mCallback;
};

} // namespace Holvaren::Qel::Dialog
