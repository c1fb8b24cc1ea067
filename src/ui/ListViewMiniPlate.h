#pragma once

#include <functional>
#include <string>

#include "ui/Object.h"

namespace Holvaren::Qel {
namespace Human {
class Human;
}
namespace Castle {
class Castle;
}
namespace Icon {
class FaceIcon;
class CastleIcon;
} // namespace Icon

namespace Plate {

// The row of every pick-one list: an officer (face and given name) or a castle (picture and name), with a
// selection frame, from "res/Objects/MiniHumanPlate.csb". A touch on the row hands its record to the
// callback of its kind.
class ListViewMiniPlate : public Object {
public:
    using HumanCallback = std::function<void(Human::Human*)>;
    using CastleCallback = std::function<void(Castle::Castle*)>;

    // Null only when the widget's own initialisation fails; a missing layout leaves an empty row of size 0.
    static ListViewMiniPlate* create(Human::Human* human);
    static ListViewMiniPlate* create(Castle::Castle* castle);

    virtual bool init(Human::Human* human);
    virtual bool init(Castle::Castle* castle);
    // Binds node, writes name into "Panel/NameText", wires the touch area "Panel" and takes node's size.
    virtual void initCommon(stage::Node* node, const std::string& name);
    // Keeps the flag and shows or hides "Panel/Frame". A new row reads true whatever the frame shows.
    virtual void setSelected(bool selected);
    virtual bool isSelected() { return mSelected; }

    void setTouchHumanCallback(HumanCallback callback) { mTouchHumanCallback = std::move(callback); }
    void setTouchCastleCallback(CastleCallback callback) { mTouchCastleCallback = std::move(callback); }
    Human::Human* getHuman() const { return mHuman; }
    Castle::Castle* getCastle() const { return mCastle; }

private:
    void onTouch(stage::TouchPhase phase);

    stage::Node* mNode = nullptr;
    Human::Human* mHuman = nullptr;
    Castle::Castle* mCastle = nullptr;
    Icon::FaceIcon* mFaceIcon = nullptr;
    Icon::CastleIcon* mCastleIcon = nullptr;
    bool mSelected = true;
    HumanCallback mTouchHumanCallback;
    CastleCallback mTouchCastleCallback;
};

} // namespace Plate
} // namespace Holvaren::Qel
