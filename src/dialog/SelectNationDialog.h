#pragma once

#include <functional>
#include <vector>

#include "dialog/PickOneDialog.h"
#include "model/ModelForward.h"

namespace Holvaren::Qel::Icon {
class FaceIcon;
}

namespace Holvaren::Qel::Dialog {

// The player's pick of one nation, each shown by its ruler: ruler rows and a pane with the ruler's values,
// the nation's strength and its relation with the player's nation (with the time left of an alliance).
// Submit hands the nation; with none picked it only closes.
class SelectNationDialog : public PickOneDialog<Nation::Nation> {
public:
    static SelectNationDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // The list is read during the call only; a null list changes nothing.
    void initDialog(const std::vector<Nation::Nation*>* nations);
    // The pane for the nation's ruler; the nation becomes the selection. A nation without a ruler record
    // empties the pane and selects nothing.
    void setInfo(Nation::Nation* nation) override;

protected:
    // A nation whose ruler is missing gets a row with face 0 and no name.
    Plate::ListViewMiniPlate* createRow(Nation::Nation* nation, std::function<void()> touched) override;

private:
    using Object::init;

    void showEmpty();

    Icon::FaceIcon* mFaceIcon = nullptr;
};

} // namespace Holvaren::Qel::Dialog
