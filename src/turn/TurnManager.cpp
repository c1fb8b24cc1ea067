/*
 * Runs the game's calendar as a per-frame state machine: onFrame carries out one step for the
 * current phase, and the step picks the next one. Prepare rebuilds the turn order, NextHuman and
 * PlayerWait walk it by the turn index stored in the player's attributes, and MonthEnd settles
 * deaths, money, recruits, alliances, trade, towns and wars in a fixed order. Wait parks the
 * machine while a dialog is open or after the game has ended; a dialog's callback moves it on. The
 * month-end steps take no scene and work on the model of whichever main screen is running.
 */
#include "turn/TurnManager.h"

#include <algorithm>
#include <utility>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castle/CastleUtil.h"
#include "model/diplomacy/Diplomacy.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/nation/NationUtil.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "model/war/WarDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "turn/ComTurn.h"
#include "turn/PlayerTurn.h"
#include "turn/TurnEvent.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Turn {

namespace {

constexpr int EVENT_RULER_DEATH = 30053;
constexpr int EVENT_GAME_OVER_LIFE = 5000;
constexpr int EVENT_GAME_OVER_OLD_AGE = 5002;
// Months count 1 to 4, and the extra value 0 marks the year's end, hence the + 1 where this serves
// as a modulus.
constexpr int MONTHS_PER_YEAR = 4;
// Compared with a strict greater-than in plusSoldier: 85 still recruits in full, 86 recruits half.
constexpr int RESTLESS_DISSATISFACTION = 85;
// Town levels still grow at 69 and stop from 70 upwards.
constexpr int GROWTH_DISSATISFACTION = 69;
constexpr int TOWN_LEVEL_MAX = 100;
constexpr int TRADE_ITEMS_PER_DELIVERY = 10;

// A float amount as an int, saturated: a loaded save may hold any trade rate.
int truncateSaturated(float value) {
    // Written as a negated comparison so that NaN, which compares false with everything, lands
    // here too and becomes 0. The range must be tested before the cast, because converting a float
    // that does not fit an int is undefined.
    if (!(value > -2147483648.0f)) {
        return value != value ? 0 : INT32_MIN;
    }
    // INT32_MAX has no exact float, but 2147483648 has; testing against it with >= leaves only
    // values that fit.
    if (value >= 2147483648.0f) {
        return INT32_MAX;
    }
    return static_cast<int>(value);
}

} // namespace

// The constructor is private and init can fail, so building goes through here. The caller gets an
// object already handed to autorelease, which it must not delete, or null once the half-built one
// is gone.
TurnManager* TurnManager::create() {
    auto* manager = new TurnManager();
    if (manager->init()) {
        manager->autorelease();
        return manager;
    }
    delete manager;
    return nullptr;
}

TurnManager::~TurnManager() = default;

// Fails when either turn object is missing, which is why the later phases use mPlayerTurn and
// mComTurn without a null check.
bool TurnManager::init() {
    if (!Object::init()) {
        return false;
    }
    mPlayerTurn = PlayerTurn::create();
    mComTurn = ComTurn::create();
    if (mPlayerTurn == nullptr || mComTurn == nullptr) {
        return false;
    }
    attach(mPlayerTurn);
    attach(mComTurn);
    // Comes last, once both turn objects exist, since the steps run from onFrame depend on them.
    startUpdates();
    return true;
}

// One call runs at most one phase step, so a phase set by a step takes effect on the next frame.
// The null checks here are what let the run methods use the pipe and the player's attributes
// directly.
void TurnManager::onFrame(float) {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr || scene->getPlayerAttr() == nullptr) {
        return;
    }
    // Tested on each frame before the phase is looked at, so a finished game stays parked even if
    // a late callback has set another phase.
    if (scene->isGameOver()) {
        mTurnPhase = Wait;
        return;
    }
    switch (mTurnPhase) {
    case StartEvent:
        runStartEvent(scene);
        break;
    case Prepare:
        runPrepare(scene);
        break;
    case NextHuman:
        runNextHuman(scene);
        break;
    case PlayerWait:
        runPlayerWait();
        break;
    case MonthEnd:
        runMonthEnd(scene);
        break;
    case YearEnd:
        runYearEnd(scene);
        break;
    case Wait:
        break;
    }
}

// Shared by the frame steps and the dialog callbacks. A caller has to return right after it,
// because it has no player to go on with.
void TurnManager::endForMissingPlayer(Scene::MainScene* scene) {
    scene->save();
    mTurnPhase = Wait;
    scene->executeGameOver(EVENT_GAME_OVER_LIFE, false);
}

// The opening event is looked up under the id of the nation the player serves. Without such an
// event, or when its conditions do not hold, the first month starts at once.
void TurnManager::runStartEvent(Scene::MainScene* scene) {
    DatabasePipe* pipe = scene->getPipe();
    PlayerAttribute* attributes = scene->getPlayerAttr();
    Human::Human* player = attributes->getSelfHuman();
    if (player == nullptr) {
        endForMissingPlayer(scene);
        return;
    }
    GameEvent::GameEvent* event = pipe->getGameEventDatabase()->getGameEventByID(player->getMasterID());
    if (event != nullptr) {
        event->initEvent();
        event->setEventInfo(player, attributes->getYear(), attributes->getMonth());
        if (event->isHappen(attributes, pipe)) {
            scene->setVisibleFooter(false);
            scene->setVisibleHeader(false);
            // The dialog can close after the manager is gone, so the callback holds a Watch
            // instead of a plain pointer and tests it before use.
            stage::Watch<TurnManager> self(this);
            const bool shown =
                TurnEvent::showPrepared(event, {}, [self, event](GameEvent::EventResultSelectType) {
                    TurnManager* manager = self.get();
                    Scene::MainScene* screen = Util::Utility::runningMainScene();
                    if (manager == nullptr || screen == nullptr) {
                        return;
                    }
                    // Fetched again when the dialog closes and not captured beforehand, as the
                    // officer known at opening time may no longer be there.
                    Human::Human* subject = screen->getPlayerAttr()->getSelfHuman();
                    if (subject == nullptr) {
                        manager->endForMissingPlayer(screen);
                        return;
                    }
                    // The opening event's outcome is its first, whatever the player picked.
                    event->executeEvent(screen->getPlayerAttr(), screen->getPipe(), subject, nullptr,
                                        GameEvent::EventResultSelectType::NORMAL);
                    screen->setVisibleFooter(true);
                    screen->setVisibleHeader(true);
                    screen->save();
                    // The event's outcome may itself have ended the game; the next month is then
                    // not started.
                    if (!screen->isGameOver()) {
                        manager->mTurnPhase = Prepare;
                    }
                });
            // Wait is left only through the callback, so when no dialog came up the machine has to
            // go on to Prepare by itself.
            mTurnPhase = shown ? Wait : Prepare;
            return;
        }
    }
    mTurnPhase = Prepare;
}

void TurnManager::initTurnManager() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    // Cleared before the scene is checked, so an early return leaves an empty order and no old
    // pointers.
    mTurnOrder.clear();
    if (scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    const std::vector<Human::Human*>& humans = scene->getPipe()->getHumanDatabase()->getRecords();
    // Higher posts first, list order within a post: each post is read once, not at every comparison.
    std::vector<std::pair<int, Human::Human*>> byPost;
    byPost.reserve(humans.size());
    int lowest = 0;
    int highest = 0;
    for (Human::Human* human : humans) {
        // Null records are dropped here, which lets users of mTurnOrder dereference its entries
        // directly. Disabled officers do stay in the order; runNextHuman passes over them.
        if (human != nullptr) {
            const int post = static_cast<int>(human->getPost());
            // The first officer sets both bounds. Starting from the initial zeros would stretch
            // the range whenever all posts lie above 0.
            lowest = byPost.empty() ? post : std::min(lowest, post);
            highest = byPost.empty() ? post : std::max(highest, post);
            byPost.emplace_back(post, human);
        }
    }
    mTurnOrder.reserve(byPost.size());
    constexpr int kCountedPosts = 64;
    // The difference is taken in 64 bits, because two extreme post values could overflow an int
    // subtraction.
    if (!byPost.empty() && static_cast<int64_t>(highest) - lowest < kCountedPosts) {
        // The usual few posts: counted into place from the highest down, each post's officers in list order.
        int start[kCountedPosts + 1] = {};
        for (const auto& entry : byPost) {
            // Counts go one place further along, so that the running sum below turns start[k] into
            // the first slot of post highest - k. For posts 2, 5, 2, 5, 3 the sums give slot 0 to
            // post 5, slot 2 to post 3 and slot 3 to post 2. The largest offset, 63, needs index
            // 64, hence the extra element.
            ++start[highest - entry.first + 1];
        }
        for (int i = 1; i <= kCountedPosts; ++i) {
            start[i] += start[i - 1];
        }
        mTurnOrder.resize(byPost.size());
        for (const auto& entry : byPost) {
            // The slot moves on after each use, so officers with the same post keep their list
            // order.
            mTurnOrder[static_cast<size_t>(start[highest - entry.first]++)] = entry.second;
        }
        return;
    }
    // Used when the posts spread over 64 values or more. It has to be stable to give the same
    // order as the counting above.
    std::stable_sort(byPost.begin(), byPost.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : byPost) {
        mTurnOrder.push_back(entry.second);
    }
}

// Sets up a month: the order is rebuilt, then the officers and events receive the current date
// before the first turn is taken.
void TurnManager::runPrepare(Scene::MainScene* scene) {
    if (mPrepareListener) {
        mPrepareListener();
    }
    DatabasePipe* pipe = scene->getPipe();
    PlayerAttribute* attributes = scene->getPlayerAttr();
    Human::Human* player = attributes->getSelfHuman();
    if (player == nullptr) {
        endForMissingPlayer(scene);
        return;
    }
    initTurnManager();
    // Done once per manager, since only the first month after its creation can be one continued
    // from a save.
    if (!mPrepared) {
        mPrepared = true;
        // A continued month's order follows today's posts: the saved index is his place as it was.
        const int index = attributes->getTurnIndex();
        const int size = static_cast<int>(mTurnOrder.size());
        // Index 0 starts the month from the top and needs no repair. With a saved index of 7 and
        // the player now at place 4, the index becomes 4, and the four officers ahead of him count
        // as having acted.
        if (index > 0 && (index >= size || mTurnOrder[static_cast<size_t>(index)] != player)) {
            const auto found = std::find(mTurnOrder.begin(), mTurnOrder.end(), player);
            if (found != mTurnOrder.end()) {
                attributes->setTurnIndex(static_cast<int>(found - mTurnOrder.begin()));
            }
        }
    }
    mTurnPhase = NextHuman;
    const int year = attributes->getYear();
    const int month = attributes->getMonth();
    // Officers and events are handed the date rather than reading the calendar, so both are
    // refreshed every month.
    for (Human::Human* human : mTurnOrder) {
        human->setNowYear(year);
    }
    GameEvent::GameEventDatabase* events = pipe->getGameEventDatabase();
    for (int i = 0; i < events->getCount(); ++i) {
        events->getGameEvent(static_cast<unsigned>(i))->setEventInfo(player, year, month);
    }
    scene->updateMap();
}

// Resumes at the stored index and runs officers until the player's turn comes up, the frame's
// share is used or the game ends. The index moves on after each finished computer turn, so the
// next call carries on with the following officer.
void TurnManager::runNextHuman(Scene::MainScene* scene) {
    PlayerAttribute* attributes = scene->getPlayerAttr();
    const int size = static_cast<int>(mTurnOrder.size());
    // A negative index would become a huge one in the size_t cast below.
    if (attributes->getTurnIndex() < 0) {
        attributes->setTurnIndex(0);
    }
    // Reached on the call after the last officer has acted. It also covers an empty order, where 0
    // is greater than -1, so a month without officers still ends.
    if (attributes->getTurnIndex() > size - 1) {
        attributes->setTurnIndex(0);
        mTurnPhase = MonthEnd;
        return;
    }
    const int playerID = attributes->getSelfHumanID();
    int count = 0;
    for (int j = attributes->getTurnIndex(); j < size; ++j) {
        Human::Human* human = mTurnOrder[static_cast<size_t>(j)];
        // A disabled officer takes no turn, but the index still has to pass him. If he is the
        // player's own officer, the game ends instead.
        if (!human->isEnableHuman()) {
            if (human->getHumanID() == playerID) {
                scene->save();
                mTurnPhase = Wait;
                scene->executeGameOver(EVENT_GAME_OVER_LIFE, false);
                return;
            }
            attributes->setTurnIndex(attributes->getTurnIndex() + 1);
            continue;
        }
        if (human->getHumanID() == playerID) {
            mNowTurn = mPlayerTurn;
            // The index is not moved here but in runPlayerWait when the turn is over, so a save
            // made during the player's turn still points at him.
            mTurnPhase = PlayerWait;
            mPlayerTurn->initTurn(human);
            return;
        }
        mNowTurn = mComTurn;
        // One ComTurn serves all computer officers in succession, so it must be set to the current
        // one before it executes.
        mComTurn->initTurn(human);
        mComTurn->execute();
        ++count;
        attributes->setTurnIndex(attributes->getTurnIndex() + 1);
        // A computer turn can end the game; the officers after it then no longer act.
        if (scene->isGameOver()) {
            mTurnPhase = Wait;
            return;
        }
        // Spreads a long order over several frames. With 60 computer officers in a row the calls
        // run 25, 25 and 10, and the call after those moves to the month's end.
        if (count == COM_TURNS_PER_FRAME) {
            return;
        }
        scene->setInformationString(Util::Utility::format("%d/%d", attributes->getTurnIndex(), size), false);
    }
}

// Polls the player's turn: execute runs once per frame until isEnd reports true.
void TurnManager::runPlayerWait() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (mNowTurn == nullptr) {
        mTurnPhase = NextHuman;
        return;
    }
    mNowTurn->execute();
    if (mNowTurn->isEnd()) {
        mTurnPhase = NextHuman;
        // Steps past the player. Without this, NextHuman would find him again and start his turn
        // over.
        scene->getPlayerAttr()->setTurnIndex(scene->getPlayerAttr()->getTurnIndex() + 1);
    }
}

// The order of the steps matters. Income arrives before pay and upkeep are drawn from the same
// money, updateBuildLevel tests the unrest that income and recruiting have just changed, and wars
// come last, so a castle taken now has already paid its old nation.
void TurnManager::runMonthEnd(Scene::MainScene* scene) {
    DatabasePipe* pipe = scene->getPipe();
    PlayerAttribute* attributes = scene->getPlayerAttr();
    executeHumanDeath();
    incomeAndPaymentCastle();
    payHumanCost();
    plusSoldier();
    decAlianceLimit();
    incomeTrade();
    updateBuildLevel();
    executeWar();
    // executeWar may have ended the game, in which case the calendar must not advance.
    if (scene->isGameOver()) {
        mTurnPhase = Wait;
        return;
    }
    // Moved only now, so that the steps above work with the closing month. Month 3 becomes 4, and
    // 4 becomes 0, which afterMonth reads as the year's end.
    attributes->setMonth((attributes->getMonth() + 1) % (MONTHS_PER_YEAR + 1));

    Human::Human* player = attributes->getSelfHuman();
    if (player == nullptr) {
        endForMissingPlayer(scene);
        return;
    }
    // The player's old age is decided here, because executeHumanDeath leaves him out. No chance is
    // involved: the first month's end in his death year closes the game.
    if (attributes->getYear() >= player->getDeath()) {
        mTurnPhase = Wait;
        scene->save();
        scene->executeGameOver(EVENT_GAME_OVER_OLD_AGE, true);
        return;
    }
    GameEvent::GameEvent* event =
        pipe->getGameEventDatabase()->choiceEvent(attributes, pipe, GameEvent::GameEventType::TURN, "ALL");
    if (event != nullptr) {
        event->initEvent();
        // Set before the event is shown, so that a phase chosen by the callback is not
        // overwritten, and so that executeTurnEventSpecial can tell whether anything has moved the
        // machine on.
        mTurnPhase = Wait;
        executeTurnEventSpecial(event);
        return;
    }
    scene->updateHeader();
    scene->updateNotification();
    afterMonth(scene);
}

void TurnManager::afterMonth(Scene::MainScene* scene) {
    mTurnPhase = scene->getPlayerAttr()->getMonth() == 0 ? YearEnd : Prepare;
}

// The second half of the month's end, put off until the dialog closes. Unlike the opening event,
// the option the player picked decides the outcome here.
void TurnManager::onMonthlyEventClosed(GameEvent::GameEvent* event, int option) {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    PlayerAttribute* attributes = scene->getPlayerAttr();
    Human::Human* player = attributes->getSelfHuman();
    if (player == nullptr) {
        endForMissingPlayer(scene);
        return;
    }
    event->executeEvent(attributes, scene->getPipe(), player, nullptr,
                        static_cast<GameEvent::EventResultSelectType>(option));
    // An event can cost the player's officer his life. This path leaves the phase alone, so the
    // Wait set by runMonthEnd stays in force.
    if (player->getLife() <= 0) {
        scene->save();
        scene->executeGameOver(EVENT_GAME_OVER_LIFE, false);
        return;
    }
    if (scene->isGameOver()) {
        return;
    }
    scene->updateHeader();
    scene->updateNotification();
    afterMonth(scene);
}

// Turns month 0 into month 1 of the next year. The year is raised before the aging step, which
// reads it from the attributes it is given.
void TurnManager::runYearEnd(Scene::MainScene* scene) {
    PlayerAttribute* attributes = scene->getPlayerAttr();
    attributes->setYear(attributes->getYear() + 1);
    attributes->setMonth(1);
    Human::HumanUtil::executeAging(attributes, scene->getPipe(), {}, {}, {});
    reallocationMoney();
    mTurnPhase = Prepare;
    scene->updateHeader();
}

// The month's end.

void TurnManager::executeHumanDeath() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    DatabasePipe* pipe = scene->getPipe();
    PlayerAttribute* attributes = scene->getPlayerAttr();
    const int year = attributes->getYear();
    const int playerID = attributes->getSelfHumanID();
    const std::vector<Human::Human*>& humans = pipe->getHumanDatabase()->getRecords();
    for (size_t i = 0; i < humans.size(); ++i) {
        Human::Human* human = humans[i];
        // The player's officer ends of old age through the turn manager, post and nation intact.
        if (human == nullptr || !human->isEnableHuman() || year < human->getDeath() ||
            human->getHumanID() == playerID) {
            continue;
        }
        // A draw of 0 out of 0 to 2 spares the officer for this month. His death year stays behind
        // him, so he faces the draw again at the next month's end.
        if (Util::Utility::random(3) == 0) {
            continue;
        }
        if (human->getPost() == Human::MASTER) {
            Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(human->getMasterID());
            if (nation != nullptr) {
                // The successor is picked before dead() is called, so the event can name the old
                // ruler and the new one together.
                Human::Human* successor = Nation::NationUtil::nextHead(pipe, nation->getNationID(), false);
                GameEvent::EventOptionParams params;
                params.nations = {nation};
                params.humans = {human, successor};
                TurnEvent::show(EVENT_RULER_DEATH, params, nullptr);
            }
            human->dead();
        } else {
            // An officer who is no ruler gives up his post first and is marked dead afterwards.
            Human::HumanUtil::grantHumanPost(pipe, human, nullptr, Human::NONE);
            human->dead();
        }
    }
}

void TurnManager::incomeAndPaymentCastle() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    DatabasePipe* pipe = scene->getPipe();
    PlayerAttribute* attributes = scene->getPlayerAttr();
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    Nation::NationDatabase* nations = pipe->getNationDatabase();

    // Brings the officers' pay up to date before it is used, both further down and in
    // payHumanCost, which reads the same figure.
    Human::HumanUtil::updateOfficialPay(pipe);
    for (Castle::Castle* castle : *castles->getContainer()) {
        const int income = Castle::CastleUtil::getIncomeCastle(pipe, attributes, castle, -1.0f);
        // The division drops the fraction before the shares are formed: an income of 100 gives the
        // castle 66 and its nation 33, and the last 1 goes to neither.
        castle->addMoney((income / 3) * 2);
        // A castle of no nation keeps only its own share.
        if (Nation::Nation* nation = nations->getNationByID(castle->getNationID())) {
            // Id 0 stands for no nation, even if the database holds a record under it.
            if (castle->getNationID() != 0) {
                nation->addMoney(income / 3);
            }
        }
        castle->addDissatisfaction(Castle::CastleUtil::getIncomeDissatisfaction(attributes, pipe, castle));
    }

    // The castle each master pays from, as getCastleByMasterID finds it (the first in list order), looked up
    // once: the payments below move no master.
    std::vector<std::pair<int, Castle::Castle*>> byMaster;
    for (Castle::Castle* castle : *castles->getContainer()) {
        if (castle != nullptr && castle->getCastleMasterID() != 0) {
            byMaster.emplace_back(castle->getCastleMasterID(), castle);
        }
    }
    // Has to be stable: among castles with the same master the first in list order stays in front,
    // and that is where lower_bound lands.
    std::stable_sort(byMaster.begin(), byMaster.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto castleOfMaster = [&byMaster](int masterID) -> Castle::Castle* {
        const auto at = std::lower_bound(byMaster.begin(), byMaster.end(), masterID,
                                         [](const auto& entry, int id) { return entry.first < id; });
        return at != byMaster.end() && at->first == masterID ? at->second : nullptr;
    };

    std::vector<Human::Human*> serving;
    for (Nation::Nation* nation : *nations->getContainer()) {
        Human::HumanUtil::createListFromNationID(pipe, &serving, nation->getNationID(), false);
        for (Human::Human* human : serving) {
            const int pay = human->getOfficialPay();
            const Human::HumanPost post = human->getPost();
            bool paid = false;
            // An ordinary officer is paid by his guardian's castle and a guardian by his own, with
            // the nation's treasury as the fallback. Posts from GOV_COMMANDER to MASTER draw on
            // the treasury alone. Officers with other posts are skipped, with neither pay nor a
            // change in allegiance.
            if (post == Human::NORMAL || post == Human::GUARDIAN) {
                const int masterID = post == Human::NORMAL ? human->getGuardianID() : human->getHumanID();
                // Without a guardian no castle pays: id 0 would name the first castle without a master.
                Castle::Castle* payer = masterID != 0 ? castleOfMaster(masterID) : nullptr;
                // One purse pays the whole sum or nothing. With a pay of 50, a castle holding 40
                // and a treasury of 200, the treasury pays all 50; a castle holding exactly 50
                // pays and is left with 0.
                if (payer != nullptr && pay <= payer->getMoney()) {
                    payer->addMoney(-pay);
                    paid = true;
                } else if (pay <= nation->getMoney()) {
                    nation->addMoney(-pay);
                    paid = true;
                }
            } else if (post >= Human::GOV_COMMANDER && post <= Human::MASTER) {
                // Chosen by range, so this branch depends on the order of the enum: a post
                // inserted between those two limits would be paid here.
                if (pay <= nation->getMoney()) {
                    nation->addMoney(-pay);
                    paid = true;
                }
            } else {
                continue;
            }
            if (paid) {
                human->addMoney(pay);
                human->addAllegiance(3);
            } else {
                // An unpaid officer loses between 6 and 10 points.
                human->addAllegiance(Util::Utility::random(5) - 10);
            }
        }
    }
}

// A second charge of the same size, taken from the castle where the officer is stationed, whatever
// his post, and credited to nobody.
void TurnManager::payHumanCost() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    DatabasePipe* pipe = scene->getPipe();
    std::vector<Human::Human*> stationed;
    for (Castle::Castle* castle : *pipe->getCastleDatabase()->getContainer()) {
        Human::HumanUtil::createListFromCastleID(pipe, &stationed, castle->getCastleID(), false);
        for (Human::Human* human : stationed) {
            const int pay = human->getOfficialPay();
            const Skill::Skill* skill = pipe->getSkillDatabase()->getSkillByID(human->getSkill());
            // Tested before the charge, which is made in either case: with 30 in the castle and a
            // pay of 50 the officer loses 10 points and the 50 is still deducted. Officers are
            // handled one after another, so earlier ones can use up the money of later ones.
            human->addAllegiance(castle->getMoney() < pay ? -10 : 3);
            castle->addMoney(-pay);
            // This bonus comes on top, whether or not the castle could pay.
            if (skill != nullptr && skill->getSkillTarget() == Skill::ALLEGIANCE_UP) {
                human->addAllegiance(skill->getValue());
            }
        }
    }
}

void TurnManager::plusSoldier() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    DatabasePipe* pipe = scene->getPipe();
    PlayerAttribute* attributes = scene->getPlayerAttr();
    War::WarDatabase* wars = pipe->getWarDatabase();
    std::vector<Human::Human*> stationed;
    for (Castle::Castle* castle : *pipe->getCastleDatabase()->getContainer()) {
        Human::HumanUtil::createListFromCastleID(pipe, &stationed, castle->getCastleID(), false);
        // Read once before the loop, so unrest caused by this month's recruiting cannot halve the
        // share of officers further down the list.
        const bool restless = castle->getDissatisfaction() > RESTLESS_DISSATISFACTION;
        // The same for every officer of the castle: it reads the castle, its master's and its nation's
        // commander's power, and the loop changes only soldiers and unrest. Worked out once, when needed.
        int castleRecruits = -1;
        for (Human::Human* human : stationed) {
            // Officers at war get no fresh soldiers, and their castle gains no unrest on their
            // account.
            if (!human->isEnableHuman() || wars->isWar(human->getHumanID())) {
                continue;
            }
            // The value -1 means not worked out yet, so a castle without an eligible officer skips
            // the calculation.
            if (castleRecruits < 0) {
                castleRecruits = Castle::CastleUtil::getAddMilitaryPowerValue(pipe, castle, nullptr);
            }
            int recruits = castleRecruits;
            if (restless) {
                recruits /= 2;
            }
            human->addMilitaryPower(recruits);
            // Worked out from the halved figure, so a restless castle is charged only for the
            // soldiers it really raised.
            castle->addDissatisfaction(
                Castle::CastleUtil::getAddSoldierDissatisfaction(attributes, pipe, recruits));
        }
    }
}

void TurnManager::decAlianceLimit() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    Diplomacy::DiplomacyDatabase* relations = scene->getPipe()->getDiplomacyDatabase();
    for (int i = 0; i < relations->getCount(); ++i) {
        Diplomacy::Diplomacy* relation = relations->getAliance(static_cast<unsigned>(i));
        if (relation == nullptr || relation->getDiplomacyState() != Diplomacy::DIPLOMACY_STATE_ALIANCE) {
            continue;
        }
        // Counts 2, 1, 0, -1 and then stays at -1, which keeps the int8_t from wrapping round. The
        // relation's state is not touched here; only the count changes.
        const int limit = relation->getLimit() - 1;
        relation->setLimit(static_cast<int8_t>(limit < 0 ? -1 : limit));
    }
}

void TurnManager::incomeTrade() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    DatabasePipe* pipe = scene->getPipe();
    for (Nation::Nation* nation : *pipe->getNationDatabase()->getContainer()) {
        if (nation->getTradeCastleID() == 0) {
            continue;
        }
        Castle::Castle* castle = pipe->getCastleDatabase()->getCastleByID(nation->getTradeCastleID());
        // The nation may have lost its trade castle while still naming it, so ownership is tested
        // before anything is paid.
        if (castle == nullptr || castle->getNationID() != nation->getNationID() ||
            castle->getTradeItemCount() <= TRADE_ITEMS_PER_DELIVERY - 1) {
            continue;
        }
        // Comes to five times the rate, and castle and nation each receive the full amount: a rate
        // of 3 brings 15 to both.
        const float gain = static_cast<float>(castle->getTradeRate()) * 10.0f * 0.5f;
        castle->addMoney(truncateSaturated(gain));
        // One delivery a month, however large the stock: 35 items leave 25.
        castle->addTradeItem(-TRADE_ITEMS_PER_DELIVERY);
        // Summed as floats and then saturated, because an int addition could overflow on a very
        // full treasury.
        nation->setMoney(truncateSaturated(static_cast<float>(nation->getMoney()) + gain));
    }
}

void TurnManager::updateBuildLevel() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    for (Castle::Castle* castle : *scene->getPipe()->getCastleDatabase()->getContainer()) {
        if (castle->getDissatisfaction() > GROWTH_DISSATISFACTION) {
            continue;
        }
        // Both levels rise by one a month and stop at 100; a level above that is brought back to
        // it.
        castle->setTown1Level(std::min(castle->getTown1Level() + 1, TOWN_LEVEL_MAX));
        castle->setTown2Level(std::min(castle->getTown2Level() + 1, TOWN_LEVEL_MAX));
    }
}

// The transaction finds the running screen and the model by itself.
void TurnManager::executeWar() {
    mWarTransaction.execute();
}

void TurnManager::executeTurnEventSpecial(GameEvent::GameEvent* event) {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr || event == nullptr) {
        return;
    }
    PlayerAttribute* attributes = scene->getPlayerAttr();
    if (event->getGameEventSubType() == "GUARDIAN_MISSION") {
        const Stream::Notification notice = attributes->getNotification(Stream::NOTIFICATION_TYPE_MISSION);
        const Castle::Castle* castle =
            scene->getPipe()->getCastleDatabase()->getCastleByMasterID(attributes->getSelfHumanID());
        // Result 1 stands for a mission not fulfilled and is set first, so a player who is master
        // of no castle, or a notice with other text, ends up there.
        event->setExecuteResultIndex(1);
        bool fulfilled = false;
        if (castle != nullptr && notice.text1 == "MISSION_GUARDIAN_MILITARY") {
            // The military mission asks for a tax rate of 80 or more and military towns in both
            // places.
            fulfilled = castle->getTaxRate() >= 80 && castle->getTown() == Castle::TOWN_MILITARY &&
                        castle->getTown2() == Castle::TOWN_MILITARY;
        } else if (castle != nullptr && notice.text1 == "MISSION_GUARDIAN_ECONOMY") {
            const auto commerce = [](Castle::TownType type) {
                return type == Castle::TOWN_COMMERCE || type == Castle::TOWN_MARKET;
            };
            // The economic mission asks for a tax rate of 50 or less, and each of the two towns
            // may be either commerce or market.
            fulfilled =
                castle->getTaxRate() <= 50 && commerce(castle->getTown()) && commerce(castle->getTown2());
        }
        // Only success takes the notice away; a mission not yet fulfilled can be judged again by a
        // later event.
        if (fulfilled) {
            event->setExecuteResultIndex(0);
            attributes->removeNotification(Stream::NOTIFICATION_TYPE_MISSION);
        }
    }
    stage::Watch<TurnManager> self(this);
    const bool shown =
        TurnEvent::showPrepared(event, {}, [self, event](GameEvent::EventResultSelectType option) {
            if (TurnManager* manager = self.get()) {
                manager->onMonthlyEventClosed(event, static_cast<int>(option));
            }
        });
    // Without a dialog no callback will come, so the month is closed here, provided the phase has
    // not been changed in the meantime.
    if (!shown && mTurnPhase == Wait) {
        afterMonth(scene);
    }
}

// Castles holding 100, 51 and 0 end up with 50 each, and the remainder of 1 is lost.
void TurnManager::reallocationMoney() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    DatabasePipe* pipe = scene->getPipe();
    std::vector<Castle::Castle*> owned;
    for (Nation::Nation* nation : *pipe->getNationDatabase()->getContainer()) {
        owned.clear();
        pipe->getCastleDatabase()->createCastlesByNationID(&owned, nation->getNationID());
        if (owned.empty()) {
            continue;
        }
        // Summed in 64 bits, since the balances of many castles together can exceed an int.
        unsigned long long total = 0;
        for (const Castle::Castle* castle : owned) {
            // A negative balance counts as 0, so it does not pull the others down, and it is wiped
            // out when the shares are set.
            total += static_cast<unsigned long long>(std::max(castle->getMoney(), 0));
        }
        const unsigned long long average = total / owned.size();
        // The cap is applied before the narrowing cast, so the value is sure to fit an int.
        const int money = average > static_cast<unsigned long long>(Castle::Castle::MAX_MONEY)
                              ? Castle::Castle::MAX_MONEY
                              : static_cast<int>(average);
        for (Castle::Castle* castle : owned) {
            castle->setMoney(money);
        }
    }
}

} // namespace Holvaren::Qel::Turn
