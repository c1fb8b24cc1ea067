/*
 * Fills the castle parts common to several dialogs by finding nodes under the background each
 * passes in; it keeps no state, so a dialog holds the icon from createIcon and hands it back to
 * showName.
 */
#include "dialog/CastlePane.h"

#include "model/castle/Castle.h"
#include "stage/widgets/ProgressBar.h"
#include "ui/CastleIcon.h"
#include "ui/Object.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

Icon::CastleIcon* CastlePane::createIcon(Object* owner, stage::Node* background) {
    Icon::CastleIcon* icon =
        Icon::CastleIcon::create(WidgetUtility::find(background, "CastleIconBack/CastleIcon"), 0);
    // With a null owner the icon is returned unattached.
    if (icon != nullptr && owner != nullptr) {
        owner->attach(icon);
    }
    return icon;
}

// A null icon skips the picture, but the name is still written.
void CastlePane::showName(stage::Node* background, Icon::CastleIcon* icon, const Castle::Castle* castle) {
    if (icon != nullptr) {
        icon->setCastle(castle != nullptr ? castle->getCastleGraphic() : 0);
    }
    WidgetUtility::setText(WidgetUtility::find(background, "NameBack/Text"),
                           castle != nullptr ? castle->getCastleName() : "");
}

void CastlePane::showDurability(stage::Node* background, const Castle::Castle& castle) {
    const int durability = castle.getDurability();
    const int maximum = castle.getMaxDurability();
    if (auto* bar = WidgetUtility::findAs<stage::ProgressBar>(background, "DurabilityBack/DurabilityBar")) {
        // The operands become float before the division, so 1 of 3 gives about 33.3 where integer
        // division of the two would give 0.
        bar->setPercent(maximum > 0 ? static_cast<float>(durability) * 100.0f / static_cast<float>(maximum)
                                    : 0.0f);
    }
    WidgetUtility::setText(WidgetUtility::find(background, "DurabilityBack/Text"),
                           Utility::format("%d/%d", durability, maximum));
}

} // namespace Holvaren::Qel::Dialog
