#pragma once

#include <functional>
#include <vector>

#include "model/ModelForward.h"
#include "stage/scene/RetainVector.h"
#include "ui/DialogBase.h"

namespace Holvaren::Qel::Plate {
class ChangeHumanPlate;
class ListViewMiniPlate;
} // namespace Holvaren::Qel::Plate

namespace Holvaren::Qel::Dialog {

// The player's replacement of an office holder: the present holder on one plate, the candidates as rows, the
// touched candidate on a second plate. Submit, usable once a candidate was touched, hands both.
class ChangeHumanDialog : public DialogBase {
public:
    using Callback = std::function<void(Human::Human* holder, Human::Human* candidate)>;

    static ChangeHumanDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // The holder's plate shown (null: a vacant office), the candidate's hidden.
    void initDialog(Human::Human* holder, Human::Human* candidate);
    // Rebuilds the rows; the list is read during the call only.
    void setHumanContainer(std::vector<Human::Human*>* humans);
    void createListView();
    // Kept from one opening to the next.
    void setTouchCallback(Callback callback) { mCallback = std::move(callback); }
    // Every opening starts with Submit disabled.
    void setVisible(bool visible) override;

private:
    using Object::init;

    void onRowTouched(Human::Human* human);

    Plate::ChangeHumanPlate* mHolderPlate = nullptr;
    Plate::ChangeHumanPlate* mCandidatePlate = nullptr;
    std::vector<Human::Human*>* mContainer = nullptr;
    stage::RetainVector<Plate::ListViewMiniPlate> mRows;
    Callback mCallback;
};

} // namespace Holvaren::Qel::Dialog
