#pragma once

namespace stage {
class Node;
}

namespace Holvaren::Qel {
class Object;
namespace Castle {
class Castle;
}
namespace Icon {
class CastleIcon;
}

namespace Dialog {

// The castle pane the tax, policy, building and trade dialogs share under their "Panel"/"Background": the
// picture at "CastleIconBack/CastleIcon", the name at "NameBack/Text" and, where shown, the durability at
// "DurabilityBack" ("DurabilityBar" and "Text").
class CastlePane {
public:
    CastlePane() = delete;

    // The pane's castle picture, attached to owner; null when its node is missing.
    static Icon::CastleIcon* createIcon(Object* owner, stage::Node* background);
    // Picture and name of castle; null shows picture 0 and "".
    static void showName(stage::Node* background, Icon::CastleIcon* icon, const Castle::Castle* castle);
    // The bar and "durability/maximum"; a maximum of 0 or less shows an empty bar.
    static void showDurability(stage::Node* background, const Castle::Castle& castle);
};

} // namespace Dialog
} // namespace Holvaren::Qel
