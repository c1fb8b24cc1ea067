/*
 * Turns event templates into the text a player reads, and works out the lines that report what an
 * event did. getResultLines picks the actions that apply to the player's choice, puts each one's
 * text or amount into its template, then passes the result through convertStringWithParam for the
 * "${...}" placeholders. getChargedLife gives the HP change after the officer's skill, and the
 * result lines use it to show the reduced loss. No state is kept here between calls: names and
 * dates come from the arguments on each call, and a record that can't be found becomes an empty
 * string.
 */
#include "gameevent/GameEventUtil.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "gameevent/GameEvent.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/nation/NationUtil.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "util/Utility.h"

namespace Holvaren::Qel::GameEvent {

namespace {

// A null officer gives an empty name, so callers can pass a failed lookup straight in and the
// placeholder is blanked.
std::string nameOf(const Human::Human* human) {
    return human != nullptr ? human->getName() : std::string();
}

// The first present officer's name, "" when none is.
std::string nameOrHead(const Human::Human* human, const Human::Human* head) {
    return nameOf(human != nullptr ? human : head);
}

// Entry number n (from 1) of an option list; null outside it or for a null entry.
template <class T>
T* optionAt(const std::vector<T*>& list, int32_t n) {
    // Entries count from 1, so with three entries n = 3 reads index 2, while 0 and 4 give null.
    // The n < 1 test must stay: 0 would pass the size test and then index far outside the list.
    if (n < 1 || static_cast<size_t>(n) > list.size()) {
        return nullptr;
    }
    return list[static_cast<size_t>(n - 1)];
}

std::string paramText(DatabasePipe* pipe, const PARAM& param, const EventOptionParams& options) {
    // With -1 the param's id does two jobs: it is the number in the placeholder and the entry
    // number in the option list. Any other value is looked up as a record id, which needs the pipe
    // and its database; if either is null the text is empty.
    const bool fromOptions = param.value == -1;
    switch (param.type) {
    case EventParamType::NATION: {
        const Nation::Nation* nation = fromOptions ? optionAt(options.nations, param.id)
                                       : pipe != nullptr && pipe->getNationDatabase() != nullptr
                                           ? pipe->getNationDatabase()->getNationByID(param.value)
                                           : nullptr;
        return nation != nullptr ? nation->getName() : std::string();
    }
    case EventParamType::CASTLE: {
        const Castle::Castle* castle = fromOptions ? optionAt(options.castles, param.id)
                                       : pipe != nullptr && pipe->getCastleDatabase() != nullptr
                                           ? pipe->getCastleDatabase()->getCastleByID(param.value)
                                           : nullptr;
        return castle != nullptr ? castle->getCastleName() : std::string();
    }
    case EventParamType::HUMAN: {
        const Human::Human* human = fromOptions ? optionAt(options.humans, param.id)
                                    : pipe != nullptr && pipe->getHumanDatabase() != nullptr
                                        ? pipe->getHumanDatabase()->getHumanByID(param.value)
                                        : nullptr;
        return nameOf(human);
    }
    case EventParamType::ITEM: {
        const Item::Item* item = fromOptions ? optionAt(options.items, param.id)
                                 : pipe != nullptr && pipe->getItemDatabase() != nullptr
                                     ? pipe->getItemDatabase()->getItemByID(param.value)
                                     : nullptr;
        return item != nullptr ? item->getName() : std::string();
    }
    default:
        return std::string();
    }
}

// The result is itself a format string whose %d takes the param's id, so HUMAN with id 2 stands
// for "${human2}". Null marks a kind without a placeholder, and convertStringWithParam skips such
// a param.
const char* placeholderOf(EventParamType type) {
    switch (type) {
    case EventParamType::NATION:
        return "${nation%d}";
    case EventParamType::CASTLE:
        return "${castle%d}";
    case EventParamType::HUMAN:
        return "${human%d}";
    case EventParamType::ITEM:
        return "${item%d}";
    default:
        return nullptr;
    }
}

// Counts lines actually produced; actions that are skipped don't use up a place.
constexpr size_t kMaxResultLines = 4;
constexpr int kHpCostDownTarget = 3;

// The amount a result line shows for the action.
int shownAmount(PlayerAttribute* attr, DatabasePipe* pipe, const EVENT_RESULT_ACTION& action) {
    // Only HP amounts depend on a skill, and that skill is read from the player's officer. Other
    // effects, or a call without attr, show the raw value.
    if (action.effectType != EventEffectType::HP || attr == nullptr) {
        return action.value;
    }
    return GameEventUtil::getChargedLife(pipe, attr->getSelfHuman(), action.value);
}

} // namespace

int GameEventUtil::getChargedLife(DatabasePipe* pipe, const Human::Human* human, int amount) {
    // Only losses are lessened; gains and zero come back unchanged, as does the amount whenever
    // the officer, skill or database is absent.
    if (amount >= 0 || pipe == nullptr || human == nullptr) {
        return amount;
    }
    const Skill::SkillDatabase* skills = pipe->getSkillDatabase();
    if (skills == nullptr) {
        return amount;
    }
    const Skill::Skill* skill = skills->getSkillByID(human->getSkill());
    if (skill == nullptr || static_cast<int>(skill->getSkillTarget()) != kHpCostDownTarget) {
        return amount;
    }
    // Single precision on purpose: -100 becomes -95 (through double it would be -94).
    const float loss = static_cast<float>(amount);
    const float lessened = loss - loss * 0.05f;
    // The cast drops the fraction toward zero, which favours the officer: -10 becomes -9.5 and
    // then -9, and -1 becomes -0.95 and then 0.
    return static_cast<int>(lessened);
}

std::string GameEventUtil::convertStringWithParam(PlayerAttribute* attr, DatabasePipe* pipe, std::string text,
                                                  GameEvent* event, EventOptionParams options) {
    using Util::Utility;

    Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;
    const Human::Human* guardian = nullptr;
    const Human::Human* milMinister = nullptr;
    const Human::Human* govMinister = nullptr;
    const Human::Human* dipMinister = nullptr;
    const Human::Human* head = nullptr;
    // Without both a player's officer and a pipe these stay null, and the posts below become empty
    // text. The officer's master ID serves as the nation id for the ministers and the head.
    if (player != nullptr && pipe != nullptr) {
        const int nation = player->getMasterID();
        if (pipe->getHumanDatabase() != nullptr) {
            guardian = pipe->getHumanDatabase()->getHumanByID(player->getGuardianID());
        }
        milMinister = Human::HumanUtil::getMinister(attr, pipe, nation, Human::HumanPost::MIL_MINISTER);
        govMinister = Human::HumanUtil::getMinister(attr, pipe, nation, Human::HumanPost::GOV_MINISTER);
        dipMinister = Human::HumanUtil::getMinister(attr, pipe, nation, Human::HumanPost::DIPLO_MINISTER);
        head = Nation::NationUtil::getHeadHuman(pipe, nation);
    }

    const int year = attr != nullptr ? attr->getYear() : 0;
    const int month = attr != nullptr ? attr->getMonth() : 0;
    text = Utility::replace(std::move(text), "${year}", Utility::format("%d", year));
    text = Utility::replace(std::move(text), "${month}", Utility::format("%d", month));
    text = Utility::replace(std::move(text), "${player}", nameOf(player));
    // An absent guardian or minister is replaced by the nation's head, so a vacant post still
    // yields a speaker's name if there is a head.
    text = Utility::replace(std::move(text), "${guardian}", nameOrHead(guardian, head));
    text = Utility::replace(std::move(text), "${mil_minister}", nameOrHead(milMinister, head));
    text = Utility::replace(std::move(text), "${gov_minister}", nameOrHead(govMinister, head));
    text = Utility::replace(std::move(text), "${dip_minister}", nameOrHead(dipMinister, head));
    text = Utility::replace(std::move(text), "${master}", nameOf(head));

    // Runs after the fixed placeholders and on their output. Without an event, numbered
    // placeholders such as "${nation1}" stay in the text as written.
    if (event != nullptr) {
        for (const PARAM& param : *event->getParams()) {
            const char* placeholder = placeholderOf(param.type);
            if (placeholder == nullptr) {
                continue;
            }
            text = Utility::replace(std::move(text), Utility::format(placeholder, param.id),
                                    paramText(pipe, param, options));
        }
    }
    return text;
}

std::vector<EVENT_RESULT_LINE> GameEventUtil::getResultLines(PlayerAttribute* attr, DatabasePipe* pipe,
                                                             GameEvent* event,
                                                             const EventOptionParams& options,
                                                             EventResultSelectType select) {
    std::vector<EVENT_RESULT_LINE> lines;
    if (event == nullptr || event->isNoneResultMessage()) {
        return lines;
    }
    for (const EVENT_RESULT_ACTION& action : event->getResultActions().actions) {
        if (lines.size() == kMaxResultLines) {
            break;
        }
        // NORMAL actions apply whatever was chosen; the others need an exact match. With select
        // SELECT2, NORMAL and SELECT2 actions give lines and SELECT1 actions don't.
        if (action.resultTemplate.empty() ||
            (action.selectType != EventResultSelectType::NORMAL && action.selectType != select)) {
            continue;
        }
        // A template without the conversion it would take stands as written: the formatter would otherwise
        // eat a literal "%" and the letter after it, or put a number where a text was meant.
        std::string filled = action.resultTemplate;
        // A text value takes precedence over the number: if valueText is set, the amount is never
        // formatted, even when the template holds only %d.
        if (!action.valueText.empty()) {
            if (filled.find("%s") != std::string::npos) {
                filled = Util::Utility::format(action.resultTemplate, action.valueText);
            }
        } else if (filled.find("%d") != std::string::npos) {
            // The sign is dropped, so the template's wording has to say whether it is a gain or a
            // loss. An HP value of -100 under the cost-lowering skill shows as 95.
            filled =
                Util::Utility::format(action.resultTemplate, std::llabs(shownAmount(attr, pipe, action)));
        }
        // Placeholders are filled after formatting, so that a "%" in a name is not read as a
        // conversion, and placeholders inside valueText are filled too.
        lines.push_back({convertStringWithParam(attr, pipe, filled, event, options), action.color});
    }
    return lines;
}

} // namespace Holvaren::Qel::GameEvent
