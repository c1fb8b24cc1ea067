// The shipped event texts as a new player reads them: every text that can be shown to the player's officer of
// a new game, of every nation and of none, names somebody wherever it names a person and keeps no raw
// placeholder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "gameevent/GameEventUtil.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/fixtures/RunningMainScene.h"
#include "model/human/Human.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "shell/NewGame.h"
#include "stream/fixtures/StreamData.h"

namespace {

using namespace Holvaren::Qel;
using GameEvent::HappenConditionType;

// The placeholders the texts fill from the player's officer and his court.
const char* const kFixedKeys[] = {"${player}",       "${guardian}",     "${mil_minister}",
                                  "${gov_minister}", "${dip_minister}", "${master}"};

struct NewGameWorld {
    explicit NewGameWorld(int nation) : pipe(DatabasePipe::create()), running(pipe.get()) {
        EXPECT_TRUE(pipe->load("res/Data/scenario1.qel"));
        attributes = running.attributes();
        auto officer = std::make_unique<Human::Human>();
        officer->setFirstName("Player");
        officer->setFace(1);
        Scene::NewGame::setStartValues(officer.get());
        int id = 0;
        EXPECT_EQ(Scene::NewGame::placeOfficer(pipe.get(), std::move(officer), nation, &id),
                  Scene::NewGame::PlaceResult::PLACED);
        Scene::NewGame::startGame(attributes, pipe.get(), id);
    }
    NewGameWorld(const NewGameWorld&) = delete;
    NewGameWorld& operator=(const NewGameWorld&) = delete;

    Fixtures::Held<DatabasePipe> pipe;
    Fixtures::RunningMainScene running; // the player's officer is looked up through the running screen
    PlayerAttribute* attributes = nullptr;
};

// Whether the event can be shown to this officer at all: the conditions on who he is and whom he serves.
// Dates, flags, values and missions change in play and are left out.
bool canMeet(GameEvent::GameEvent& event, NewGameWorld& world) {
    GameEvent::GameEvent who;
    for (const GameEvent::HAPPEN_CONDITION& c : event.getHappenConditions()) {
        switch (c.type) {
        case HappenConditionType::POST:
        case HappenConditionType::NOT_POST:
        case HappenConditionType::MEMBER_OF_NATION:
        case HappenConditionType::LIVE_NATION:
            who.addEventHappenCondition(c);
            break;
        default:
            break;
        }
    }
    who.setEventInfo(world.attributes->getSelfHuman(), world.attributes->getYear(),
                     world.attributes->getMonth());
    return who.isHappen(world.attributes, world.pipe.get());
}

std::vector<std::string> textsOf(GameEvent::GameEvent& event) {
    std::vector<std::string> texts;
    for (event.seekFirstMessage(); !event.isEnd(); event.next()) {
        const GameEvent::EVENT_MESSAGE_OBJECT page = event.getMessageObject();
        texts.insert(texts.end(), {page.name, page.text, page.femaleText});
        texts.insert(texts.end(), page.selectors.begin(), page.selectors.end());
    }
    event.seekFirstMessage();
    for (const GameEvent::EVENT_RESULT_ACTIONS& group : event.getFullResultActions()) {
        for (const GameEvent::EVENT_RESULT_ACTION& action : group.actions) {
            texts.push_back(action.resultTemplate);
        }
    }
    return texts;
}

std::string placeholderOf(const GameEvent::PARAM& param) {
    static const char* const kWords[] = {"nation", "castle", "human", "item"};
    const int type = static_cast<int>(param.type);
    return type >= 0 && type <= 3 ? "${" + std::string(kWords[type]) + std::to_string(param.id) + "}" : "";
}

TEST(PlayedTextsTest, EveryTextANewPlayerCanMeetNamesSomebodyAndKeepsNoPlaceholder) {
    Fixtures::DataRoot data(QEL_SOURCE_DIR);
    int nations = 0;
    {
        NewGameWorld probe(0);
        nations = probe.pipe->getNationDatabase()->getCount();
    }
    ASSERT_GT(nations, 0);
    for (int nation = 0; nation <= nations; ++nation) {
        SCOPED_TRACE("player of nation " + std::to_string(nation));
        NewGameWorld world(nation);
        int met = 0;
        for (GameEvent::GameEvent* event : *world.pipe->getGameEventDatabase()->getContainer()) {
            const int id = event->getGameEventID();
            // An opening event greets the player of its own nation only.
            if ((id >= 0 && id <= 999 && id != nation) || !canMeet(*event, world)) {
                continue;
            }
            ++met;
            const auto fill = [&](const std::string& text) {
                return GameEvent::GameEventUtil::convertStringWithParam(
                    world.attributes, world.pipe.get(), text, event, GameEvent::EventOptionParams());
            };
            std::vector<std::string> keys(std::begin(kFixedKeys), std::end(kFixedKeys));
            // Parameters of the caller's lists are filled by their callers; fixed ones name their record.
            for (const GameEvent::PARAM& param : *event->getParams()) {
                if (param.value != -1) {
                    keys.push_back(placeholderOf(param));
                }
            }
            for (const std::string& text : textsOf(*event)) {
                EXPECT_EQ(fill(text).find("${"), std::string::npos)
                    << "event " << id << ": a raw placeholder in \"" << text << "\"";
                for (const std::string& key : keys) {
                    if (!key.empty() && text.find(key) != std::string::npos) {
                        EXPECT_FALSE(fill(key).empty())
                            << "event " << id << ": " << key << " names nobody in \"" << text << "\"";
                    }
                }
            }
        }
        EXPECT_GT(met, 40);
    }
}

} // namespace
