#pragma once

#include <functional>

#include "stage/scene/RetainVector.h"
#include "ui/DialogBase.h"

namespace stage {
class Node;
}

namespace Holvaren::Qel {
namespace Human {
class Human;
}
namespace Icon {
class ItemInventoryIcon;
}
} // namespace Holvaren::Qel

namespace Holvaren::Qel::Dialog {

// The items the player's officer carries, one cell each, and which of them fill his two equipment slots.
// Every change of the slots goes to the result callback; the dialog never changes the officer itself.
// Closing always writes the automatic save file.
class ItemInventoryDialog : public DialogBase {
public:
    using Callback = std::function<void(int firstItemID, int secondItemID)>;

    static ItemInventoryDialog* create(stage::Node* node);
    ~ItemInventoryDialog() override;
    virtual bool init(stage::Node* node);

    // Keeps the officer, refreshes the cells from him and forgets the callback.
    void initDialog(Human::Human* human);
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    // Re-reads the two slots from the officer and redraws every cell; no cell stays selected.
    void refreshIcons();

    Human::Human* getHuman() const { return mHuman; }

private:
    void onCellTouched(Icon::ItemInventoryIcon* cell);
    void onSubmit();

    Human::Human* mHuman = nullptr;
    stage::RetainVector<Icon::ItemInventoryIcon> mIcons;
    Callback mCallback;
    int mEquipItem1 = 0;
    int mEquipItem2 = 0;
};

} // namespace Holvaren::Qel::Dialog
