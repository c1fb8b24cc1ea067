/*
 * Plays the shipped scenario through its real screen and compares what is shown with what the
 * model holds: an offer of a new post, the first three months of an officer without a master, the
 * settling of wars, and the end of the game when life runs out. Player does the driving: its
 * until() notes the current event, tests the awaited condition and otherwise answers what is on
 * show or steps on. A test waits with it for a moment, then taps and checks by itself. The events
 * and pages noted pile up over the life of a Player, so they can be read after a whole month.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialog/EventMessageDialog.h"
#include "gameevent/GameEvent.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/war/War.h"
#include "model/war/WarDatabase.h"
#include "shell/TitleScene.h"
#include "stream/Notification.h"
#include "stream/SaveData.h"
#include "turn/ShippedGame.h"

namespace Holvaren::Qel::Turn {
namespace {

using TurnTests::ShippedGame;
using Util::Utility;

// A player at the shipped game: closes what comes up (the tutorial by its close button; an event page by
// page, taking the first choice of a choice page) and notes the events seen, until the test's moment comes.
class Player {
public:
    // Only a reference is kept, so the game must outlive the player; the tests declare the game
    // first.
    explicit Player(ShippedGame& game) : g(game) {}

    int current() const {
        GameEvent::GameEvent* event = g.screen->getMessageDialog()->getCurrentEvent();
        // 0 stands for no event, and note() relies on that to tell a gap between two events.
        return event != nullptr ? event->getGameEventID() : 0;
    }
    bool tutorialShown() const { return g.driver.isShown("Tutorial/Panel/Background/CloseButton"); }

    // Steps game time, answering what comes up, until `done` holds; false at the bound.
    bool until(const std::function<bool()>& done, int maxFrames = 4000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            // Noted before the condition is tested, so the event that ends the wait is already in
            // `seen` when until() returns.
            note();
            // Tested before anything is tapped: what the test waited for is left open and
            // unanswered.
            if (done()) {
                return true;
            }
            if (tutorialShown()) {
                closeTutorial();
            } else if (g.driver.isShown("EventMessage/Panel")) {
                g.driver.settle(5.0f);
                // A page without this text, such as a page of result lines, is tapped on but not
                // recorded in `pages`.
                if (g.driver.isShown("EventMessage/Panel/MessageBox/Text")) {
                    pages.emplace_back(current(), g.driver.text("EventMessage/Panel/MessageBox/Text"));
                }
                g.driver.tap(g.driver.isShown("EventMessage/Panel/Selector1") ? "EventMessage/Panel/Selector1"
                                                                              : "EventMessage/Panel");
                g.driver.settle(5.0f);
            } else {
                g.driver.step();
            }
        }
        return false;
    }
    bool untilEvent(int id) {
        // Both are needed: the event may be current while its panel is not on show yet.
        return until([this, id] { return current() == id && g.driver.isShown("EventMessage/Panel"); });
    }
    // Until his turn waits for him with nothing on show.
    bool untilHisTurn() {
        return until([this] {
            // The button is the one rest() taps, so a true result means that the turn can be ended
            // at once.
            return g.manager()->getTurnPhase() == PlayerWait && !g.isShowing() &&
                   g.driver.enabled("Main/Menu/MenuButton2");
        });
    }

    void closeTutorial() {
        g.driver.settle(5.0f);
        EXPECT_TRUE(g.driver.tap("Tutorial/Panel/Background/CloseButton"));
        g.driver.settle(5.0f);
    }
    // Pages on through the event on show until a choice page; false when none came.
    bool untilChoice() {
        // The selector is looked for before each tap, so the choice page is never tapped past. A
        // tap that finds no panel means the event closed without a choice.
        for (int taps = 0; taps < 8; ++taps) {
            g.driver.settle(5.0f);
            if (g.driver.isShown("EventMessage/Panel/Selector1")) {
                return true;
            }
            if (!g.driver.tap("EventMessage/Panel")) {
                return false;
            }
        }
        return false;
    }
    // The result lines on show.
    std::vector<std::string> lines() const {
        std::vector<std::string> shown;
        // Hidden or empty lines are left out, so a result with one line compares equal to a list
        // of one text.
        for (int i = 1; i <= 4; ++i) {
            const std::string path = Utility::format("EventMessage/Panel/MessageBox/BlockText%d", i);
            if (g.driver.isShown(path) && !g.driver.text(path).empty()) {
                shown.push_back(g.driver.text(path));
            }
        }
        return shown;
    }
    // Taps the event on show shut (its pages, its result page); the texts of its pages as they came.
    std::vector<std::string> readThrough() {
        std::vector<std::string> texts;
        // Kept to notice when a queued event takes this one's place; that event is left unread.
        const int id = current();
        for (int taps = 0; taps < 10 && current() == id && g.driver.isShown("EventMessage/Panel"); ++taps) {
            g.driver.settle(5.0f);
            // Checked again because the event can close or give way to another while the screen
            // settles.
            if (current() != id || !g.driver.isShown("EventMessage/Panel")) {
                break;
            }
            if (g.driver.isShown("EventMessage/Panel/MessageBox/Text")) {
                texts.push_back(g.driver.text("EventMessage/Panel/MessageBox/Text"));
            }
            EXPECT_TRUE(g.driver.tap(g.driver.isShown("EventMessage/Panel/Selector1")
                                         ? "EventMessage/Panel/Selector1"
                                         : "EventMessage/Panel"));
        }
        g.driver.settle(5.0f);
        return texts;
    }
    void rest() {
        // A failed assertion leaves only rest(), not the test that called it.
        ASSERT_TRUE(g.driver.tap("Main/Menu/MenuButton2"));
        // One frame lets the tap act before the next wait looks at the phase, which could
        // otherwise still be that of the old turn.
        g.driver.step();
    }

    std::vector<int> seen;
    // Every page answered by until(), with its event.
    std::vector<std::pair<int, std::string>> pages;

private:
    // Adds an id once for the whole time it stays current. Ids 0, 5000, 5000, 0, 5000 on
    // successive calls add 5000 twice, since the 0 between them resets `last`; the same id with no
    // gap counts as one.
    void note() {
        const int id = current();
        if (id != 0 && id != last) {
            seen.push_back(id);
        }
        last = id;
    }

    ShippedGame& g;
    int last = 0;
};

// Counts the rows on the screen, while notices() reads the saved data; tests compare both to see
// that they agree.
int noticeRows(ShippedGame& game) {
    return game.driver.node("Main/Notification")->childCount();
}

// The notices held, as kind * 100 + first value.
std::vector<int> notices(ShippedGame& game) {
    std::vector<int> kinds;
    for (const Stream::Notification& n :
         *game.attributes()->getSaveDataHeader()->getNotificationContainer()) {
        // Type 4 with first value 12 becomes 412. The two parts stay readable as long as the first
        // value is below 100.
        kinds.push_back(n.type * 100 + n.param1);
    }
    return kinds;
}

TEST(ShippedPlayTest, AChangeOfPostAcceptedShowsItsGroupAndTutorialThreeAndDeclinedKeepsTheMission) {
    // The two groups of the shipped offer of a NORMAL officer, by the chosen option.
    const std::vector<std::string> accepted[] = {
        {"Castle command offered", "New post: guardian", "Merit +50"},
        {"A place in the court guard", "Money +150", "Merit +100"},
    };
    struct Row {
        long seed;
        int choice;
        int group; // the group the seed draws
    };
    // Seed 1 draws the first group and seed 9 the second. Declining is tried with one seed only,
    // as its result does not depend on the group.
    for (const Row& row : {Row{1, 1, 0}, Row{1, 2, 0}, Row{9, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "seed " << row.seed << " choice " << row.choice);
        const int choice = row.choice;
        ShippedGame game(1, row.seed);
        Player player(game);
        Human::Human* officer = game.player();
        ASSERT_EQ(officer->getPost(), Human::NORMAL);
        // Merit enough for the offer, and a mission under way.
        officer->setJobExp(300);
        Stream::Notification mission;
        mission.type = Stream::NOTIFICATION_TYPE_MISSION;
        mission.param1 = officer->getCastleID();
        // The deadline lies in the next year, so the mission cannot expire by itself during the
        // test and only the answer can remove it.
        mission.param2 = game.attributes()->getYear() + 1;
        mission.param3 = 1;
        mission.text1 = "MISSION_INSPECT";
        game.attributes()->addNotification(mission);

        ASSERT_TRUE(player.untilEvent(30000));
        EXPECT_EQ(game.attributes()->getMonth(), 1);
        // The first turn's tutorial opens with it, on top.
        ASSERT_TRUE(player.tutorialShown());
        // untilEvent() stopped with both open. The tutorial lies on top and has to go before the
        // event can be paged.
        player.closeTutorial();
        EXPECT_EQ(game.driver.text("EventMessage/Panel/MessageBox/Text"),
                  "Your service has not gone unnoticed, " + officer->getName() + ".");
        ASSERT_TRUE(player.untilChoice());
        EXPECT_EQ(game.driver.text("EventMessage/Panel/Selector1"), "Accept");
        EXPECT_EQ(game.driver.text("EventMessage/Panel/Selector2"), "Decline");
        const int group = game.screen->getMessageDialog()->getCurrentEvent()->getExecuteResultIndex();
        // Guards the table above: if the draws behind a seed shift, the test stops here and not at
        // a confusing difference in the texts.
        ASSERT_EQ(group, row.group);
        // Read before the tap, because the chosen result may pay money.
        const int money = officer->getMoney();
        ASSERT_TRUE(game.driver.tap(Utility::format("EventMessage/Panel/Selector%d", choice)));
        game.driver.settle(5.0f);
        EXPECT_EQ(player.lines(),
                  choice == 1 ? accepted[group] : std::vector<std::string>{"Nothing changes."});
        // The result lines are a page of their own and take one more tap to close.
        ASSERT_TRUE(game.driver.tap("EventMessage/Panel"));
        game.driver.settle(5.0f);
        EXPECT_FALSE(game.driver.isShown("EventMessage/Panel"));

        if (choice == 1) {
            EXPECT_EQ(officer->getPost(), group == 0 ? Human::GUARDIAN : Human::NORMAL);
            EXPECT_EQ(officer->getMoney(), money + (group == 1 ? 150 : 0));
            // With seed 1 the merit goes from 300 to 350, with seed 9 from 300 to 400.
            EXPECT_EQ(officer->getJobExp(), 300 + (group == 0 ? 50 : 100));
            EXPECT_TRUE(game.driver.isShown("Tutorial/Panel/Background/Tutorial3"));
            EXPECT_FALSE(game.attributes()->isMissionNow());
            // Kept in the ranks: the achievement of the court guard in the mission's place.
            EXPECT_EQ(notices(game), group == 0 ? std::vector<int>{} : std::vector<int>{4 * 100 + 12});
            // The group number is also the number of rows: the first group leaves no notice, the
            // second leaves one.
            EXPECT_EQ(noticeRows(game), group);
        } else {
            EXPECT_FALSE(player.tutorialShown());
            EXPECT_EQ(officer->getPost(), Human::NORMAL);
            EXPECT_EQ(officer->getMoney(), money);
            // The mission held before is still the only notice, with the officer's castle as its
            // first value.
            EXPECT_EQ(notices(game), std::vector<int>{5 * 100 + officer->getCastleID()});
            EXPECT_EQ(noticeRows(game), 1);
        }
        // Answering the offer does not end the turn; he can still act.
        EXPECT_EQ(game.manager()->getTurnPhase(), PlayerWait);
    }
}

TEST(ShippedPlayTest, AMasterlessOfficerLosesHisMeritJoinsInMonthTwoAndIsSentOnAMissionInMonthThree) {
    // Nation 0 leaves him without a master, which the check below confirms.
    ShippedGame game(0);
    Player player(game);
    Human::Human* officer = game.player();
    ASSERT_EQ(officer->getMasterID(), 0);
    officer->setJobExp(300);
    ASSERT_TRUE(player.untilHisTurn());
    EXPECT_EQ(game.attributes()->getMonth(), 1);
    EXPECT_EQ(officer->getJobExp(), 0);
    // He loses his merit without being told: no event is open once his turn waits.
    EXPECT_EQ(game.screen->getMessageDialog()->getCurrentEvent(), nullptr);
    player.rest();

    // Month 2: the invitation, whatever its conditions.
    ASSERT_TRUE(player.untilEvent(30006));
    EXPECT_EQ(game.attributes()->getMonth(), 2);
    ASSERT_EQ(game.manager()->getTurnPhase(), PlayerWait);
    ASSERT_TRUE(player.untilChoice());
    EXPECT_EQ(game.driver.text("EventMessage/Panel/Selector1"), "Join");
    const std::string question = game.driver.text("EventMessage/Panel/MessageBox/Text");
    // The inviting nation is the one the question names.
    Nation::Nation* nation = nullptr;
    // The nation is found from the text, so the test holds for whichever one is drawn. If no name
    // matches, the assertion after the loop prints the question.
    for (Nation::Nation* n : *game.screen->getPipe()->getNationDatabase()->getContainer()) {
        if (question == "Join " + n->getName() + "?") {
            nation = n;
        }
    }
    ASSERT_NE(nation, nullptr) << question;
    // An odd number that shows the soldiers are set and not added: the check below wants 500, not
    // 537.
    officer->setMilitaryPower(37);
    ASSERT_TRUE(game.driver.tap("EventMessage/Panel/Selector1"));
    game.driver.settle(5.0f);
    EXPECT_EQ(player.lines(), std::vector<std::string>{"You swear fealty to " + nation->getName() + "."});
    ASSERT_TRUE(game.driver.tap("EventMessage/Panel"));
    game.driver.settle(5.0f);
    EXPECT_EQ(officer->getMasterID(), nation->getNationID());
    EXPECT_EQ(officer->getPost(), Human::NORMAL);
    EXPECT_EQ(officer->getMilitaryPower(), 500);
    Human::Human* ruler = game.screen->getPipe()->getHumanDatabase()->getHumanByID(nation->getHeadID());
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(officer->getCastleID(), ruler->getCastleID());
    // Icon and castle are children of the same scroll view, so their positions can be compared
    // directly.
    EXPECT_EQ(game.driver.node("MapLayer/ScrollView/SelfIcon")->getPosition(),
              game.driver.node(Utility::format("MapLayer/ScrollView/Castle%d", ruler->getCastleID()))
                  ->getPosition());
    ASSERT_TRUE(player.untilHisTurn());
    player.rest();

    // Month 3: his first mission, with its notice.
    const int year = game.attributes()->getYear();
    // Either mission event will do. The wait leaves it open, so that readThrough() gets its pages
    // from the first one.
    ASSERT_TRUE(player.until([&player] { return player.current() == 30100 || player.current() == 30101; }));
    EXPECT_EQ(game.attributes()->getMonth(), 3);
    // The notice is not there while the event is still on show; it has come once readThrough() has
    // closed it.
    EXPECT_EQ(noticeRows(game), 0);
    const std::vector<std::string> told = player.readThrough();
    const Stream::Notification notice = game.attributes()->getNotification(Stream::NOTIFICATION_TYPE_MISSION);
    ASSERT_EQ(notice.type, Stream::NOTIFICATION_TYPE_MISSION);
    // Told in month 3, the mission ends in month 1 two years on, and the notice's text further
    // down must give the same date.
    EXPECT_EQ(notice.param2, year + 2);
    EXPECT_EQ(notice.param3, 1);
    Castle::Castle* castle = game.screen->getPipe()->getCastleDatabase()->getCastleByID(notice.param1);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->getNationID(), nation->getNationID());
    ASSERT_FALSE(told.empty());
    // The castle named on the event's first page must be the one the notice holds.
    EXPECT_NE(told[0].find(castle->getCastleName()), std::string::npos) << told[0];
    ASSERT_EQ(noticeRows(game), 1);
    // "#0" picks the first row by its position.
    ASSERT_TRUE(game.driver.tap("Main/Notification/#0/Panel"));
    game.driver.settle(5.0f);
    EXPECT_EQ(game.driver.text("Panel/MessageBox/Panel/TitleText"), "Mission");
    const std::string text = game.driver.text("Panel/MessageBox/Panel/Text");
    // rfind from position 0 gives 0 only when the text begins with the deadline, so this checks
    // the start of the text.
    EXPECT_EQ(text.rfind(Utility::format("Deadline: year %d month 1.", year + 2), 0), 0u) << text;
    EXPECT_NE(text.find(castle->getCastleName()), std::string::npos) << text;
    ASSERT_TRUE(game.driver.tap("Panel/MessageBox/OKButton"));
    game.driver.settle(5.0f);
    // Reading a notice does not remove it.
    EXPECT_EQ(noticeRows(game), 1);
}

// The castle's war mark is on show.
bool marked(ShippedGame& game, Castle::Castle* castle) {
    return game.driver.isShown(Utility::format("MapLayer/ScrollView/Castle%d/War", castle->getCastleID()));
}

// Sets up wars by hand and lets one month settle them. Every castle of the weakest nation is about
// to fall, one siege of another nation is in its last round, and one has a round to spare. The
// events told, the owners, the officers' places and the war marks are then checked against that.
TEST(ShippedPlayTest, WarsOfHisNationAreWonWithTheFallOfANationAndLostAtTheTenthRound) {
    ShippedGame game(1);
    Player player(game);
    ASSERT_TRUE(player.untilHisTurn());
    DatabasePipe* pipe = game.screen->getPipe();
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    const int own = game.player()->getMasterID();
    // The smallest other nation, and another one.
    Nation::Nation* weakest = nullptr;
    Nation::Nation* other = nullptr;
    for (Nation::Nation* n : *pipe->getNationDatabase()->getContainer()) {
        if (n->getNationID() == own) {
            continue;
        }
        // The strict comparison keeps the first nation among several of the same size.
        if (weakest == nullptr || castles->getCountByNationID(n->getNationID()) <
                                      castles->getCountByNationID(weakest->getNationID())) {
            weakest = n;
        }
    }
    for (Nation::Nation* n : *pipe->getNationDatabase()->getContainer()) {
        // Four castles leave room for losing those already besieged; the two that the test needs
        // are asserted after the filter.
        if (other == nullptr && n->getNationID() != own && n != weakest &&
            castles->getCountByNationID(n->getNationID()) >= 4) {
            other = n;
        }
    }
    ASSERT_NE(weakest, nullptr);
    ASSERT_NE(other, nullptr);
    // Id and name are copied because the nation is gone from the database by the end, and its
    // object should not be read then.
    const int fallen = weakest->getNationID();
    const std::string fallenName = weakest->getName();
    std::vector<Castle::Castle*> taken;
    std::vector<Castle::Castle*> defended;
    std::vector<Castle::Castle*> ownCastles;
    castles->createCastlesByNationID(&taken, fallen);
    castles->createCastlesByNationID(&defended, other->getNationID());
    // Castles besieged already keep their marks.
    defended.erase(std::remove_if(defended.begin(), defended.end(),
                                  [pipe](Castle::Castle* c) {
                                      return pipe->getWarDatabase()->isNowWar(c->getCastleID());
                                  }),
                   defended.end());
    castles->createCastlesByNationID(&ownCastles, own);
    // With two castles or more, a fall that does not end the nation is covered as well as the one
    // that does.
    ASSERT_GE(taken.size(), 2u);
    ASSERT_GE(defended.size(), 2u);
    for (Castle::Castle* castle : taken) { // the sieges of other nations lifted
        pipe->getWarDatabase()->endWar(castle->getCastleID());
    }
    // Four officers of his nation besiege: every castle of the weakest, undefended and with broken walls; two
    // of the other nation's, whose walls hold, one in its tenth round and one in its ninth.
    std::vector<int> attackers;
    for (Human::Human* h : *pipe->getHumanDatabase()->getContainer()) {
        // The player himself is left out, so he stays free to take his turn.
        if (attackers.size() < 4 && h->getMasterID() == own && h->isEnableHuman() && h != game.player()) {
            attackers.push_back(h->getHumanID());
        }
    }
    ASSERT_EQ(attackers.size(), 4u);
    // Each war takes the highest id so far plus one, so the wars opened one after another never
    // share an id. All of them are fought by the same four officers.
    auto open = [&](Castle::Castle* target, int rounds) {
        auto* war = new War::War();
        war->setWarID(pipe->getWarDatabase()->getMaxWarID() + 1);
        war->setCastleID(target->getCastleID());
        war->setSrcCastleID(ownCastles.front()->getCastleID());
        war->setAttackerNationID(own);
        war->setDefenderNationID(target->getNationID());
        war->setTurnCount(rounds);
        war->setAttacker(attackers);
        pipe->getWarDatabase()->add(war);
    };
    for (Castle::Castle* castle : taken) {
        // Broken walls let the castle fall in the first round.
        castle->setDurability(0);
        open(castle, 0);
    }
    for (int i = 0; i < 2; ++i) {
        defended[static_cast<size_t>(i)]->setDurability(defended[static_cast<size_t>(i)]->getMaxDurability());
        // The walls must stand up to a round of the siege, so that only the count of rounds can
        // end it.
        ASSERT_GT(defended[static_cast<size_t>(i)]->getDurability(), 400);
        // The first castle gets 9 rounds fought and so enters its tenth, the second gets 8 and
        // enters its ninth.
        open(defended[static_cast<size_t>(i)], 9 - i);
    }
    const int held = defended[1]->getCastleID();
    // The wars were put straight into the database, so the map has to be brought up to date before
    // it shows their marks.
    game.screen->updateMap();
    std::vector<Castle::Castle*> settled = taken;
    // The castles whose wars must be over after the month: all those taken, and the one in its
    // tenth round.
    settled.push_back(defended[0]);
    for (Castle::Castle* castle : settled) {
        EXPECT_TRUE(marked(game, castle)) << castle->getCastleID();
    }
    EXPECT_TRUE(marked(game, defended[1]));

    player.rest();
    // until() answers the war events on the way and keeps their texts in `pages`, from which the
    // results are picked below.
    ASSERT_TRUE(player.untilHisTurn());
    EXPECT_EQ(game.attributes()->getMonth(), 2);
    // The results in the order the wars were settled: the nation's fall before the capture of its last
    // castle.
    std::vector<std::string> told;
    for (const auto& [id, text] : player.pages) {
        if (id >= 30050 && id <= 30052) {
            told.push_back(text);
        }
    }
    std::vector<std::string> expected;
    // With two castles A and B the list reads: A has fallen, the nation is no more, B has fallen,
    // and last the siege that ended at the walls.
    for (size_t i = 0; i < taken.size(); ++i) {
        if (i + 1 == taken.size()) {
            expected.push_back(fallenName + " has lost its last castle and is no more.");
        }
        expected.push_back(taken[i]->getCastleName() + " has fallen to " +
                           pipe->getNationDatabase()->getNationByID(own)->getName() + "!");
    }
    expected.push_back("The attack of " + pipe->getNationDatabase()->getNationByID(own)->getName() + " on " +
                       defended[0]->getCastleName() + " has ended. The walls still stand.");
    EXPECT_EQ(told, expected);

    EXPECT_EQ(pipe->getNationDatabase()->getNationByID(fallen), nullptr);
    for (Castle::Castle* castle : taken) {
        EXPECT_EQ(castle->getNationID(), own) << castle->getCastleID();
    }
    for (int id : attackers) {
        // The officers stand in the castle that fell last, although they also fought at the two
        // castles that held.
        EXPECT_EQ(pipe->getHumanDatabase()->getHumanByID(id)->getCastleID(), taken.back()->getCastleID())
            << id;
    }
    EXPECT_EQ(defended[0]->getNationID(), other->getNationID());
    // Only the war in its ninth round goes on, and only its mark stays.
    std::vector<War::War*> left;
    pipe->getWarDatabase()->getWarByCastleID(held, &left);
    ASSERT_EQ(left.size(), 1u);
    // Opened with 8 rounds, the war has gone through one more.
    EXPECT_EQ(left[0]->getTurnCount(), 9);
    for (Castle::Castle* castle : settled) {
        EXPECT_FALSE(marked(game, castle)) << castle->getCastleID();
    }
    EXPECT_TRUE(marked(game, defended[1]));
}

TEST(ShippedPlayTest, HisLifeSpentUnderAComputerOfficersCommandEndsTheGameOnceAndGoesToTheTitle) {
    ShippedGame game(1);
    Player player(game);
    // Once the opening event has closed, before any turn: no life left.
    const int turns = game.attributes()->getCount(PlayerAttribute::TURN_COUNT);
    // The life is taken away in the listener, not right here, because the constructor has already
    // started the game and the end must come during a turn.
    game.manager()->setPrepareListener([&game] { game.player()->setLife(0); });
    // Stops as soon as the end is raised, before the closing event is tapped, so the state at that
    // moment can be checked.
    ASSERT_TRUE(player.until([&game] { return game.screen->isGameOver(); }, 400));
    EXPECT_EQ(game.screen->getGameOverEventID(), 5000);
    // Raised in a computer officer's turn, before his own came.
    ASSERT_NE(game.manager()->getNowTurn(), nullptr);
    EXPECT_NE(game.manager()->getNowTurn()->getHuman(), game.player());
    // The player's own turn never started, so it was not counted.
    EXPECT_EQ(game.attributes()->getCount(PlayerAttribute::TURN_COUNT), turns);
    EXPECT_EQ(game.manager()->getTurnPhase(), Wait);

    const std::string history = game.driver.home() + "/History/history1.qhd";
    ASSERT_TRUE(player.untilEvent(5000));
    EXPECT_EQ(game.screen->getMessageDialog()->queuedCount(), 0u);
    // Name and year are taken before the taps that finish the game, for the texts compared
    // afterwards.
    const std::string name = game.player()->getName();
    const int year = game.attributes()->getYear();
    // Page by page; the screen goes once the title screen is asked for, so each tap is followed frame by
    // frame.
    std::vector<std::string> pages;
    for (int taps = 0; taps < 6 && game.screen->getNextScene() == Scene::NEXT_SCENE_NONE; ++taps) {
        ASSERT_EQ(player.current(), 5000);
        // The record of the game must not be there while the closing event is still being read; it
        // is checked again after the loop.
        EXPECT_FALSE(std::filesystem::exists(history));
        if (game.driver.isShown("EventMessage/Panel/MessageBox/Text")) {
            pages.push_back(game.driver.text("EventMessage/Panel/MessageBox/Text"));
        }
        ASSERT_TRUE(game.driver.tap("EventMessage/Panel"));
        // Stops at the very frame the next scene is asked for. Stepping on would let the main
        // screen go, and the checks below still read it.
        for (int frame = 0; frame < 60 && game.screen->getNextScene() == Scene::NEXT_SCENE_NONE; ++frame) {
            game.driver.step();
        }
    }
    EXPECT_EQ(pages, (std::vector<std::string>{
                         "Worn out by labour and hardship, " + name + " could go on no longer.",
                         Utility::format("So ended a life on the Sundered Coast in the year %d.", year)}));
    EXPECT_EQ(game.screen->getNextScene(), Scene::NEXT_SCENE_TITLE);
    EXPECT_TRUE(std::filesystem::exists(history));
    // One ending leaves one record; a second file would mean that the end ran twice.
    EXPECT_FALSE(std::filesystem::exists(game.driver.home() + "/History/history2.qhd"));
    EXPECT_EQ(game.screen->getMessageDialog()->getCurrentEvent(), nullptr);
    // `seen` grows only inside until(), so this covers everything up to the moment the closing
    // event showed: one ending event, and no other.
    EXPECT_EQ(std::count_if(player.seen.begin(), player.seen.end(),
                            [](int id) { return id >= 5000 && id <= 5002; }),
              1);
    // Comes last because it steps on into the title screen, after which the main screen must not
    // be read.
    EXPECT_NE(game.driver.waitForScreen<Scene::TitleScene>(), nullptr);
}

} // namespace
} // namespace Holvaren::Qel::Turn
