/*
 * Puts a sound in front of a touch handler and hooks the pair onto a widget. touch wraps the
 * handler with withTouchSound, which asks touchSoundPath for the sound at each touch that begins.
 */
#include "ui/Object.h"

#include "util/HVSound.h"
#include "util/ResourceConstants.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel {

Object::~Object() = default;

const char* Object::touchSoundPath(SEType type) {
    switch (type) {
    case SEType::CURSOR:
        return SE_CURSOR1;
    case SEType::CANCEL:
        return SE_CANCEL5;
    case SEType::DECISION26:
        return SE_DECISION26;
    case SEType::DECISION9:
        return SE_DECISION9;
    case SEType::SWORD_SLASH:
        return SE_SWORD_SLASH1;
    case SEType::MAGIC_GRAVITY:
        return SE_MAGIC_GRAVITY1;
    case SEType::MAGIC_HOLY:
        return SE_MAGIC_ATTACK_HOLY1;
    case SEType::NONE:
        break;
    }
    return nullptr;
}

Object::TouchHandler Object::withTouchSound(TouchHandler handler, SEType type) {
    // The listener owns the handler and the type but captures no object, so by itself it does not
    // depend on the Object that wired it.
    return [handler = std::move(handler), type](stage::Node* sender, stage::TouchPhase phase) {
        if (phase == stage::TouchPhase::Began) {
            if (const char* path = touchSoundPath(type)) {
                Util::HVSound::getInstance()->playEffect(path, false);
            }
        }
        // Calling an empty std::function throws, hence the test.
        if (handler) {
            handler(sender, phase);
        }
    };
}

void Object::touch(stage::Node* widget, TouchHandler handler, SEType type) {
    Util::WidgetUtility::addTouchUIEvent(widget, withTouchSound(std::move(handler), type));
}

} // namespace Holvaren::Qel
