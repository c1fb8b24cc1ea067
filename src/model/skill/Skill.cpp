/*
 * Defines the skill's destructor out of line; the accessors are inline.
 */
#include "model/skill/Skill.h"

namespace Holvaren::Qel::Skill {

Skill::~Skill() = default;

} // namespace Holvaren::Qel::Skill
