// The game-event reader on hostile event files, and the event operations that the game runs on what it read:
// choosing a monthly event, paging through messages, filling text placeholders and listing result lines,
// against the shipped world. The reader must give the verdict and the records that the tree reading gives;
// a file it refuses must leave the database as it was; reading an accepted file again in append mode must
// add the same events once more.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "gameevent/GameEventReader.h"
#include "gameevent/GameEventUtil.h"
#include "gameevent/reference/TreeEventReader.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "stage/system/Log.h"

namespace {

using namespace Holvaren::Qel;
using GameEvent::GameEventDatabase;
using GameEvent::GameEventReader;
using GameEvent::GameEventUtil;

// The shipped world, loaded once; the inputs only read it.
DatabasePipe* gPipe = nullptr;
PlayerAttribute* gAttribute = nullptr;

constexpr size_t kEventsExercised = 64;
constexpr int kPagesExercised = 16;

void exercise(GameEvent::GameEvent* event) {
    GameEvent::EventOptionParams options;
    options.nations.push_back(gPipe->getNationDatabase()->getNation(0));
    options.nations.push_back(nullptr);
    event->initEvent();
    event->seekFirstMessage();
    for (int page = 0; page < kPagesExercised && !event->isEnd(); ++page) {
        const GameEvent::EVENT_MESSAGE_OBJECT message = event->getMessageObject();
        GameEventUtil::convertStringWithParam(gAttribute, gPipe, message.text, event, options);
        GameEventUtil::convertStringWithParam(nullptr, nullptr, message.femaleText, event, {});
        event->next();
    }
    for (int select = 0; select <= 3; ++select) {
        GameEventUtil::getResultLines(gAttribute, gPipe, event, options,
                                      static_cast<GameEvent::EventResultSelectType>(select));
    }
    int battle = 0;
    event->isBattleEvent(&battle);
    event->isJoinVassal();
    event->isNoneResultMessage();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const QelFuzz::Input input;
    for (const char* file : GameEventReader::kFiles) {
        QelFuzz::copyFromSource(file);
    }
    QelFuzz::copyFromSource("res/Data/Skill.json");
    QelFuzz::copyFromSource("res/Data/scenario1.qel");
    QelFuzz::copyFromSource("res/Objects/Values.layout.json");
    gPipe = DatabasePipe::create();
    gPipe->retain();
    if (!gPipe->load("res/Data/scenario1.qel")) {
        QelFuzz::fail("the shipped scenario does not load");
    }
    gAttribute = PlayerAttribute::create(gPipe);
    gAttribute->retain();
    gAttribute->setYear(gPipe->getScenario()->getBeginYear());
    gAttribute->setMonth(gPipe->getScenario()->getBeginMonth());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QelFuzz::Input input;
    const std::string text(reinterpret_cast<const char*>(data), size);

    GameEventDatabase database;
    auto* kept = new GameEvent::GameEvent();
    kept->setGameEventID(-9);
    database.add(kept);
    const bool read = GameEventReader::parse(&database, text, false, "fuzz");
    const std::vector<std::string> lines = stage::Log::instance().debugLines();
    stage::Log::instance().clear();
    GameEventDatabase tree;
    auto* treeKept = new GameEvent::GameEvent();
    treeKept->setGameEventID(-9);
    tree.add(treeKept);
    const bool treeRead = GameEvent::TreeEventReader::parse(&tree, text, false, "fuzz");
    if (read != treeRead || lines != stage::Log::instance().debugLines() ||
        GameEvent::TreeEventReader::describe(database) != GameEvent::TreeEventReader::describe(tree)) {
        QelFuzz::fail("the one-pass reader and the tree reading differ");
    }
    if (!read) {
        if (database.getCount() != 1 || database.getGameEvent(0) != kept) {
            QelFuzz::fail("a refused event file changed the database");
        }
        return 0;
    }
    const int count = database.getCount();
    if (!GameEventReader::parse(&database, text, true, "fuzz") || database.getCount() != 2 * count) {
        QelFuzz::fail("an accepted event file read again in append mode did not add the same events");
    }
    for (int i = 0; i < count && static_cast<size_t>(i) < kEventsExercised; ++i) {
        exercise(database.getGameEvent(static_cast<unsigned>(i)));
    }
    for (int draw = 0; draw < 3; ++draw) {
        if (GameEvent::GameEvent* chosen =
                database.choiceEvent(gAttribute, gPipe, GameEvent::GameEventType::TURN, "ALL")) {
            exercise(chosen);
        }
    }
    return 0;
}
