#pragma once

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Which search the player's officer makes; the values are the sub-menu's, kept apart from CommanderPlanType.
enum class SearchType : int32_t {
    NORMAL = 50010, // draws a "NORMAL_SEARCH" event
    ROBBER = 50011, // draws a "ROBBER_SEARCH" event
};

// The player's officer roams the land: a search event may change values, bring a vassal or start a skirmish.
// Only the player searches; the computer side is the base's empty executeAI.
class Search : public Command {
public:
    // The most events one search draws before it gives up on finding one it can show.
    static constexpr int kMaxDraws = 64;

    static Search* create(SearchType type);
    virtual bool init(SearchType type);

    void phaseFirst() override;
    void phaseSecond() override;
    void phaseExecute() override {}
    // A fresh draw on every call; only the first call of this command chooses the result group.
    GameEvent::GameEvent* getCommandEvent() override;
    // No cost is checked before a search: its costs are actions of the event drawn.
    int getError() override { return COMMAND_ERROR_NONE; }

    SearchType getSearchType() const { return mSearchType; }

private:
    using Command::init;

    void onEventClosed(GameEvent::GameEvent* event, Human::Human* vassal);

    SearchType mSearchType = SearchType::NORMAL;
};

} // namespace Holvaren::Qel::Command
