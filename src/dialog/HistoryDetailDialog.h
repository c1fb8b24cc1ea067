#pragma once

#include <cstdint>
#include <string>

#include "ui/DialogBase.h"

namespace stage {
class Node;
}
namespace Holvaren::Qel::History {
class History;
}
namespace Holvaren::Qel::Icon {
class FaceIcon;
}

namespace Holvaren::Qel::Dialog {

// One finished life: face, names, equipment, status with bars, score and one row per recorded event, with a
// share button.
class HistoryDetailDialog : public DialogBase {
public:
    static HistoryDetailDialog* create(stage::Node* node);
    virtual bool init(stage::Node* node);

    // Fills the dialog from a loaded record and copies what the share needs; the record may go afterwards.
    void initDialog(History::History* history);
    // The share address with the text of the life shown last.
    std::string shareUrl() const;

private:
    Icon::FaceIcon* mFaceIcon = nullptr;
    int32_t mScore = 0;
    std::string mPlayerName;
    int32_t mPower = 0;
    int32_t mDiplomacy = 0;
    int32_t mIntellect = 0;
    int32_t mEconomy = 0;
    int32_t mLuck = 0;
    int32_t mAge = 0;
};

} // namespace Holvaren::Qel::Dialog
