#pragma once

#include <cstdint>
#include <functional>

#include "stage/widgets/Control.h"

namespace Holvaren::Qel {

// Touch sound of a wiring: 0 none, 1 to 7 one of the shared sound effects. Any other value plays nothing.
enum class SEType : int32_t {
    NONE = 0,
    CURSOR = 1,        // "SE_cursor1"
    CANCEL = 2,        // "SE_cancel5"
    DECISION26 = 3,    // "SE_decision26"
    DECISION9 = 4,     // "SE_decision9"
    SWORD_SLASH = 5,   // "SE_sword_slash1"
    MAGIC_GRAVITY = 6, // "SE_magic_gravity1"
    MAGIC_HOLY = 7,    // "SE_magic_attack_holy1"
};

// Base of the game's own widgets that are not screens (status bar, dialogs, message queue, icons, plates,
// commands, menu, turns). Its one service is touch wiring with a sound.
class Object : public stage::Control {
public:
    using TouchHandler = std::function<void(stage::Node*, stage::TouchPhase)>;

    ~Object() override;

    // Wires widget (usually a node of this object's layout): the sound of type plays when a touch begins,
    // then every touch event reaches handler. Wiring again replaces the previous wiring. An empty handler
    // still plays the sound. A null widget, or one that is not a widget, is left alone.
    void touch(stage::Node* widget, TouchHandler handler, SEType type);

    // The full sound path of type, or null for none.
    static const char* touchSoundPath(SEType type);
    // The listener that plays the sound on touch-began and then forwards every event to handler. Shared with
    // the screens' own wiring.
    static TouchHandler withTouchSound(TouchHandler handler, SEType type);
};

} // namespace Holvaren::Qel
