#pragma once

#include <functional>
#include <map>
#include <vector>

#include "dialog/PickOneDialog.h"
#include "model/castle/Castle.h"

namespace Holvaren::Qel::Icon {
class CastleIcon;
}

namespace Holvaren::Qel::Dialog {

// The player picks a government policy for castles of a list: castle rows, a pane with the castle and three
// policy pictures ("Image1".."Image3" for policies 0 to 2) with an arrow on its policy. Submit hands the
// policies touched during this opening, by castle id; the dialog changes no castle itself.
class CastleGovernmentDialog : public PickOneDialog<Castle::Castle> {
public:
    using Choices = std::map<int, Castle::GovernmentType>;
    using ChoicesCallback = std::function<void(Choices*)>;

    static CastleGovernmentDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // The list is read during the call only; the choices of the last opening are forgotten, the callback too.
    void initDialog(const std::vector<Castle::Castle*>* castles);
    // The map handed over is the dialog's, valid while the callback runs.
    void setCallback(ChoicesCallback callback) { mChoicesCallback = std::move(callback); }
    void setInfo(Castle::Castle* castle) override;
    // "Image1".."Image3"; null outside 1 to 3.
    stage::Node* getImage(int n) const;
    // Shows the arrow of picture n only (none for 0).
    void setVisibleArrow(int n);

    const Choices& getChoices() const { return mChoices; }

protected:
    Plate::ListViewMiniPlate* createRow(Castle::Castle* castle, std::function<void()> touched) override;
    void onSubmit() override;

private:
    using Object::init;

    void choose(Castle::GovernmentType policy);

    Icon::CastleIcon* mCastleIcon = nullptr;
    ChoicesCallback mChoicesCallback;
    Choices mChoices;
};

} // namespace Holvaren::Qel::Dialog
