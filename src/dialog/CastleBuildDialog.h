#pragma once

#include <functional>

#include "model/ModelForward.h"
#include "stage/scene/RetainVector.h"
#include "ui/DialogBase.h"

namespace Holvaren::Qel::Icon {
class CastleIcon;
class CastleBuildWideIcon;
} // namespace Holvaren::Qel::Icon

namespace Holvaren::Qel::Dialog {

// The player chooses the two town facilities of a castle: two rows of the facility types 1 to 4 (buttons
// "BuildIcon1".."BuildIcon8"), a frame on each row's choice and the level each slot will have ("Lv.%d",
// white when its type stays, red and one lower, but at least 1, when it changes). Changes no castle itself.
class CastleBuildDialog : public DialogBase {
public:
    // (first slot's type, second slot's type)
    using Callback = std::function<void(int, int)>;

    static CastleBuildDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // Starts from the castle's present facilities and forgets the callback; null does nothing.
    void initDialog(Castle::Castle* castle);
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    // The castle's picture, name and durability, then the levels; null does nothing.
    void setInfo(Castle::Castle* castle);
    // Records the facility of a touched button of either row.
    void selectTown(Icon::CastleBuildWideIcon* button);
    void updateLvInfo(Castle::Castle* castle);

    int getTown1() const { return mTown1; }
    int getTown2() const { return mTown2; }

private:
    using Object::init;

    stage::Node* background() const;
    // Name and picture of button k (0-based) as the facility it stands for.
    void labelButton(size_t k);

    Castle::Castle* mCastle = nullptr;
    Icon::CastleIcon* mCastleIcon = nullptr;
    stage::RetainVector<Icon::CastleBuildWideIcon> mButtons;
    Callback mCallback;
    int mTown1 = 0;
    int mTown2 = 0;
};

} // namespace Holvaren::Qel::Dialog
