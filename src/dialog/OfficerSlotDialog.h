#pragma once

#include <vector>

#include "model/ModelForward.h"
#include "stage/scene/RetainVector.h"
#include "ui/DialogBase.h"

namespace Holvaren::Qel::Plate {
class ListViewMiniPlate;
}

namespace Holvaren::Qel::Dialog {

// Base of the officer slot dialogs (change, vassal, reserve): their officer rows in "Panel" > "Background" >
// "ListView", each touch handed to onRowTouched.
class OfficerSlotDialog : public DialogBase {
public:
    // Rebuilds the rows; the list is read during the call only.
    void setHumanContainer(std::vector<Human::Human*>* humans);
    // Rebuilds the rows from the list of the running setHumanContainer (none outside it).
    void createListView();

protected:
    virtual void onRowTouched(Human::Human* human) = 0;

    stage::RetainVector<Plate::ListViewMiniPlate> mRows;

private:
    std::vector<Human::Human*>* mContainer = nullptr;
};

} // namespace Holvaren::Qel::Dialog
