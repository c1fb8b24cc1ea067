#pragma once

#include <functional>
#include <vector>

#include "dialog/OfficerSlotDialog.h"
#include "model/ModelForward.h"
#include "stage/scene/RetainVector.h"

namespace Holvaren::Qel::Plate {
class WarChangeHumanPlate;
} // namespace Holvaren::Qel::Plate

namespace Holvaren::Qel::Dialog {

// The player's choice of up to four officers to send against a castle: four places, of which the touched one
// is selected, and the candidates as rows; a touched candidate goes into the selected place unless he sits
// in one. Submit hands the four places in order (null for an empty one); with all four empty it only closes.
class ReserveWarDialog : public OfficerSlotDialog {
public:
    using Callback = std::function<void(std::vector<Human::Human*>)>;

    static ReserveWarDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // The first four officers preset the places; Submit is usable when there is any.
    void initDialog(std::vector<Human::Human*> humans);
    // Kept from one opening to the next.
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    void setVisible(bool visible) override { DialogBase::setVisible(visible); }

private:
    using Object::init;

    void selectPlace(size_t place);
    void onRowTouched(Human::Human* human) override;
    void onSubmit();

    stage::RetainVector<Plate::WarChangeHumanPlate> mPlaces;
    Callback mCallback;
};

} // namespace Holvaren::Qel::Dialog
