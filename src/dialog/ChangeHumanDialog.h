#pragma once

#include <functional>
#include <vector>

#include "dialog/OfficerSlotDialog.h"
#include "model/ModelForward.h"

namespace Holvaren::Qel::Plate {
class ChangeHumanPlate;
} // namespace Holvaren::Qel::Plate

namespace Holvaren::Qel::Dialog {

// The player's replacement of an office holder: the present holder on one plate, the candidates as rows, the
// touched candidate on a second plate. Submit, usable once a candidate was touched, hands both.
class ChangeHumanDialog : public OfficerSlotDialog {
public:
    using Callback = std::function<void(Human::Human* holder, Human::Human* candidate)>;

    static ChangeHumanDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // The holder's plate shown (null: a vacant office), the candidate's hidden.
    void initDialog(Human::Human* holder, Human::Human* candidate);
    // Kept from one opening to the next.
    void setTouchCallback(Callback callback) { mCallback = std::move(callback); }
    // Every opening starts with Submit disabled.
    void setVisible(bool visible) override;

private:
    using Object::init;

    void onRowTouched(Human::Human* human) override;

    Plate::ChangeHumanPlate* mHolderPlate = nullptr;
    Plate::ChangeHumanPlate* mCandidatePlate = nullptr;
    Callback mCallback;
};

} // namespace Holvaren::Qel::Dialog
