#pragma once

#include <cstdint>

#include "model/ModelForward.h"
#include "stage/scene/RetainVector.h"
#include "ui/DialogBase.h"

namespace Holvaren::Qel::Plate {
class WarPlate;
}

namespace Holvaren::Qel::Dialog {

// The policy buttons "Button1" to "Button4"; the index is the war policy it selects.
enum class WarButtonType : int32_t {
    STRIKE = 0,
    ASSAULT = 1,
    TRAP = 2,
    PERSUASION = 3,
};

// One siege in progress: the castle's name and walls, the months fought against the limit of 10, four
// attackers and four defenders; when the player fights in it, his war policy and his withdrawal.
class WarDialog : public DialogBase {
public:
    static WarDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // The first war on the castle; a castle with none shows empty plates, 0 of 10 months and no policy. A
    // null castle changes nothing.
    void initDialog(Castle::Castle* castle);
    // Highlights the policy and stores it at once.
    void selectButton(WarButtonType button);
    void disableButtons();
    // The player's officer leaves his war (event 30070 applied, the war notices dropped, the game saved),
    // then the event is shown and this dialog closes. Without a war it only closes.
    void executeAway();

    Castle::Castle* getCastle() const { return mCastle; }

private:
    using Object::init;

    Castle::Castle* mCastle = nullptr;
    stage::RetainVector<Plate::WarPlate> mAttackers;
    stage::RetainVector<Plate::WarPlate> mDefenders;
};

} // namespace Holvaren::Qel::Dialog
