#pragma once

#include <string>
#include <vector>

#include "stage/scene/RetainVector.h"
#include "ui/DialogBase.h"

namespace stage {
class Node;
}

namespace Holvaren::Qel {
namespace Castle {
class Castle;
}
namespace Icon {
class CastleDetailIcon;
class CastleIcon;
class FaceIcon;
} // namespace Icon
} // namespace Holvaren::Qel

namespace Holvaren::Qel::Dialog {

// The read-only sheet of one castle: page 1 its own values, page 2 the officers stationed there, highest post
// first. A row opens the officer sheet. Changes nothing and saves nothing.
class CastleDetailDialog : public DialogBase {
public:
    static CastleDetailDialog* create(stage::Node* node, Castle::Castle* castle);
    ~CastleDetailDialog() override;
    virtual bool init(stage::Node* node, Castle::Castle* castle);

    // Fills both pages and turns to page 1 at once.
    void setCastle(Castle::Castle* castle);
    // Page 1; nothing for null.
    void setInfo(Castle::Castle* castle);
    // Page 2; nothing for null.
    void setInfo2(Castle::Castle* castle);
    // The eight value cells of page 1, for the castle last given to setInfo.
    void setInfoDetailIcon();

    Castle::Castle* getCastle() const { return mCastle; }

private:
    void onSwitch();

    Castle::Castle* mCastle = nullptr;
    Icon::FaceIcon* mFaceIcon = nullptr;
    Icon::CastleIcon* mCastleIcon = nullptr;
    stage::RetainVector<Icon::CastleDetailIcon> mCells;
    std::vector<std::string> mStatusRankNames;
    std::vector<std::string> mEquipNames;
    std::vector<std::string> mPostNames;
};

} // namespace Holvaren::Qel::Dialog
