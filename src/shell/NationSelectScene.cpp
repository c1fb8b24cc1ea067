/*
 * Loads the scenario's world and lets the player step through its nations, or choose none, before
 * the new officer is placed in it. The arrow buttons and the castle buttons on the map all end in
 * setNationInfo, which fills the panel and scrolls the map for the selected id, mSelectNation,
 * where 0 means no lord. The world stays as loaded until submit, which builds the main scene,
 * commits the officer, hands the database over and starts the game, in that order. Going back
 * instead opens character creation again with the same officer.
 */
#include "shell/NationSelectScene.h"

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "shell/CharacterMakeScene.h"
#include "shell/MainScene.h"
#include "shell/NewGame.h"
#include "stage/layout/Timeline.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/ScrollBox.h"
#include "ui/FaceIcon.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Scene {

namespace {
constexpr const char* kLayout = "res/Scene/NationSelectScene.csb";
constexpr const char* kScenario = "res/Data/scenario1.qel";
// Both the number of castle buttons wired in init and the full scale of the castle bar, so it has
// to agree with the layout's widgets Castle1 to Castle55.
constexpr int kCastleCount = 55;
constexpr float kMostSoldiersPerOfficer = 10000.0f;

template <class F>
Object::TouchHandler onBegan(F action) {
    // The action is copied into the handler, which outlives this call. It fires on touch-down and
    // ignores the other phases, so one press acts once.
    return [action](stage::Node*, stage::TouchPhase phase) {
        if (phase == stage::TouchPhase::Began) {
            action();
        }
    };
}

void setBar(stage::Node* bar, float percent) {
    // The cast gives null for a missing node as well as for a node of another type; in both cases
    // the bar is skipped and callers need no test of their own.
    if (auto* progress = dynamic_cast<stage::ProgressBar*>(bar); progress != nullptr) {
        progress->setPercent(percent);
    }
}

// The castle the officer starts at in a nation: the ruler's, else the nation's first in database order.
const Castle::Castle* startCastle(DatabasePipe* pipe, const Nation::Nation* nation) {
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    // The ruler can be missing, or his castle id can match no castle; either way the search below
    // takes over.
    if (const Human::Human* ruler = pipe->getHumanDatabase()->getHumanByID(nation->getHeadID());
        ruler != nullptr) {
        if (const Castle::Castle* castle = castles->getCastleByID(ruler->getCastleID()); castle != nullptr) {
            return castle;
        }
    }
    // Serves nations whose ruler stands at no castle: placeOfficer, if given no castle id, refuses
    // those with NO_RULER_CASTLE.
    for (int i = 0; i < castles->getCount(); ++i) {
        const Castle::Castle* castle = castles->getCastle(static_cast<unsigned>(i));
        if (castle != nullptr && castle->getNationID() == nation->getNationID()) {
            return castle;
        }
    }
    // commitPlayer takes null as "no seat" and places the officer without a lord.
    return nullptr;
}
} // namespace

CustomScene* NationSelectScene::createScene() {
    return SceneBase::createSceneFrom<NationSelectScene>(kLayout);
}

NationSelectScene* NationSelectScene::create(stage::Node* root) {
    auto* screen = new NationSelectScene();
    // A screen whose init fails is deleted here and the caller gets null. On success autorelease
    // takes over the creator's reference, so whoever keeps the screen must hold a reference of its
    // own.
    if (screen->init(root)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool NationSelectScene::init(stage::Node* node) {
    if (!SceneBase::init(node)) {
        return false;
    }
    using Util::WidgetUtility;
    setHumanInstance(nullptr);
    mTimeline = WidgetUtility::runAnimation(node, kLayout);
    if (auto* map = WidgetUtility::findAs<stage::ScrollBox>(node, "Panel/MapPanel/MiniMapLayer/ScrollView")) {
        map->jumpToHorizontalPercent(50.0f);
        map->jumpToVerticalPercent(50.0f);
    }
    mFaceIcon = Icon::FaceIcon::create(WidgetUtility::find(node, "Panel/BackPanel/Face"), 0);
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    touch(WidgetUtility::find(node, "Panel/Back"), onBegan([this] { back(); }), SEType::CANCEL);
    touch(WidgetUtility::find(node, "Panel/Submit"), onBegan([this] { submit(); }), SEType::DECISION9);
    touch(WidgetUtility::find(node, "Panel/BackPanel/PrevButton"), onBegan([this] { prev(); }),
          SEType::CURSOR);
    touch(WidgetUtility::find(node, "Panel/BackPanel/NextButton"), onBegan([this] { next(); }),
          SEType::CURSOR);
    stage::Node* map = WidgetUtility::find(node, "Panel/MapPanel/MiniMapLayer/ScrollView");
    // The number is both the widget's suffix and the castle id, and it counts from 1. Each handler
    // captures its own copy, so it still knows its castle after the loop has ended.
    for (int i = 1; i <= kCastleCount; ++i) {
        touch(WidgetUtility::find(map, Util::Utility::format("Castle%d", i)),
              onBegan([this, i] { selectCastle(i); }), SEType::CURSOR);
    }
    DatabasePipe* pipe = DatabasePipe::create();
    mPipe = pipe;
    if (pipe != nullptr) {
        attach(pipe);
        // The order matters: the scenario and the castle count are asked for only once load has
        // succeeded. mLoaded is set only with a pipe at hand, which is why prev, next,
        // selectCastle and submit test this flag and not the pointer.
        mLoaded = pipe->load(kScenario) && pipe->getScenario() != nullptr &&
                  pipe->getCastleDatabase()->getCount() > 0;
    }
    // Starts the panel in the "no lord" state that matches mSelectNation's initial 0. It has to
    // follow the creation of mFaceIcon, since setFace does nothing without one.
    setFace(0);
    setNationName("");
    setMasterName("");
    return true;
}

stage::Node* NationSelectScene::getBackPanel() {
    return Util::WidgetUtility::find(mUIObject, "Panel/BackPanel");
}

stage::Node* NationSelectScene::statusPanel() {
    return Util::WidgetUtility::find(getBackPanel(), "StatusPanel");
}

void NationSelectScene::prev() {
    if (!mLoaded) {
        return;
    }
    // Stepping down passes through 0, the choice of no lord, and wraps from there: 1, 0, then the
    // highest nation id. An id that no nation has shows as no lord, and commitPlayer treats it the
    // same way.
    --mSelectNation;
    if (mSelectNation < 0) {
        mSelectNation = mPipe->getNationDatabase()->getMaxNationID();
    }
    setNationInfo(mSelectNation);
}

void NationSelectScene::next() {
    if (!mLoaded) {
        return;
    }
    ++mSelectNation;
    if (mSelectNation > mPipe->getNationDatabase()->getCount()) {
        mSelectNation = 0;
    }
    setNationInfo(mSelectNation);
}

void NationSelectScene::selectCastle(int castleID) {
    if (!mLoaded) {
        return;
    }
    const Castle::Castle* castle = mPipe->getCastleDatabase()->getCastleByID(castleID);
    if (castle == nullptr) {
        return;
    }
    // A castle whose nation id is 0 selects "no lord". The arrows continue from the id stored
    // here.
    mSelectNation = castle->getNationID();
    setNationInfo(mSelectNation);
}

void NationSelectScene::setNationInfo(int nationID) {
    // 0 is sorted out before the lookup, so it means no lord whatever the database holds under
    // that id.
    const Nation::Nation* nation =
        (nationID != 0 && mPipe != nullptr) ? mPipe->getNationDatabase()->getNationByID(nationID) : nullptr;
    if (nation == nullptr) {
        setFace(0);
        setNationName("");
        setMasterName("");
        setTotalSoldier(0, 1);
        setNationCount(0);
        setHumanAverage(static_cast<Human::HumanStatusRank>(0));
        return;
    }
    Human::HumanDatabase* humans = mPipe->getHumanDatabase();
    const Human::Human* ruler = humans->getHumanByID(nation->getHeadID());
    // Only a known ruler moves the map; otherwise it stays where the player left it. The nation's
    // own figures are still shown, with face 0 and the placeholder for the name.
    if (ruler != nullptr) {
        jumpToCastle(ruler->getCastleID());
    }
    setFace(ruler != nullptr ? ruler->getFace() : 0);
    setNationName(nation->getName());
    setMasterName(ruler != nullptr ? ruler->getName() : std::string());
    setTotalSoldier(humans->getCountMilitaryPowerByNationID(nationID), humans->getCountByNationID(nationID));
    setNationCount(mPipe->getCastleDatabase()->getCountByNationID(nationID));
    setHumanAverage(static_cast<Human::HumanStatusRank>(humans->getAverageStatusRank(nationID)));
}

void NationSelectScene::setFace(int face) {
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(face);
    }
}

// An empty name shows the text node's own user data, so the placeholder comes from the layout and
// not from the code. setMasterName works the same way.
void NationSelectScene::setNationName(std::string name) {
    stage::Node* text = Util::WidgetUtility::find(getBackPanel(), "NationNamePanel/Text");
    Util::WidgetUtility::setText(text, name.empty() ? Util::WidgetUtility::getUserData(text) : name);
}

void NationSelectScene::setMasterName(std::string name) {
    stage::Node* text = Util::WidgetUtility::find(getBackPanel(), "NamePanel/Text");
    Util::WidgetUtility::setText(text, name.empty() ? Util::WidgetUtility::getUserData(text) : name);
}

// The bar shows the average per officer against kMostSoldiersPerOfficer, not the total. For
// example, 30000 soldiers under 6 officers average 5000, which gives 50 percent, while the text
// shows 30000.
void NationSelectScene::setTotalSoldier(int soldiers, int officers) {
    stage::Node* status = statusPanel();
    Util::WidgetUtility::setText(Util::WidgetUtility::find(status, "SoldierText"),
                                 Util::Utility::format("%d", soldiers));
    // Without a counted officer the share has no base: an empty bar.
    const float percent = officers > 0 ? static_cast<float>(soldiers) * 100.0f /
                                             (static_cast<float>(officers) * kMostSoldiersPerOfficer)
                                       : 0.0f;
    setBar(Util::WidgetUtility::find(status, "SoldierBar"), percent);
}

void NationSelectScene::setNationCount(int castles) {
    stage::Node* status = statusPanel();
    Util::WidgetUtility::setText(Util::WidgetUtility::find(status, "CastleCountText"),
                                 Util::Utility::format("%d", castles));
    // For example, 11 of the 55 castles give 20 percent.
    setBar(Util::WidgetUtility::find(status, "CastleCountBar"),
           static_cast<float>(castles) * 100.0f / static_cast<float>(kCastleCount));
}

void NationSelectScene::setHumanAverage(Human::HumanStatusRank rank) {
    std::vector<std::string> names;
    // The rank names come from the scene that is running at the time of the call, not from this
    // screen's own values. Without one the list stays empty. The rank is the index into the
    // comma-separated names, so their order there must follow the enum's values.
    if (SceneBase* running = Util::Utility::runningSceneBase(); running != nullptr) {
        Util::WidgetUtility::getUserDataContainer(
            Util::WidgetUtility::find(running->getValues(), "HumanAvgStatus"), &names, ",");
    }
    stage::Node* status = statusPanel();
    Util::WidgetUtility::setText(Util::WidgetUtility::find(status, "AvgHumanStatuswText"),
                                 Util::Utility::itemAt(names, rank));
    // A rank value of 7 fills the bar and 0 empties it.
    setBar(Util::WidgetUtility::find(status, "AvgHumanStatusBar"), static_cast<float>(rank) * 100.0f / 7.0f);
}

void NationSelectScene::setParams(int soldiers, int castles, int rank) {
    stage::Node* status = statusPanel();
    Util::WidgetUtility::setText(Util::WidgetUtility::find(status, "SoldierText"),
                                 Util::Utility::format("%d", soldiers));
    Util::WidgetUtility::setText(Util::WidgetUtility::find(status, "CastleCountText"),
                                 Util::Utility::format("%d", castles));
    Util::WidgetUtility::setText(Util::WidgetUtility::find(status, "AvgHumanStatusText"),
                                 Util::Utility::format("%d", rank));
    setBar(Util::WidgetUtility::find(status, "SoldierBar"), 100.0f);
    setBar(Util::WidgetUtility::find(status, "AvgHumanStatusBar"), 100.0f);
    setBar(Util::WidgetUtility::find(status, "CastleCountBar"),
           static_cast<float>(castles) / 100.0f * 100.0f);
}

// Scrolls the map so that the castle's button sits in the middle of the panel, as far as the map's
// edges allow. It needs both a castle in the database and a button named after its id; without
// either the map stays put.
void NationSelectScene::jumpToCastle(int castleID) {
    using Util::WidgetUtility;
    if (mPipe == nullptr || mPipe->getCastleDatabase()->getCastleByID(castleID) == nullptr) {
        return;
    }
    stage::Node* mapPanel = WidgetUtility::find(mUIObject, "Panel/MapPanel");
    auto* view = WidgetUtility::findAs<stage::ScrollBox>(mapPanel, "MiniMapLayer/ScrollView");
    stage::Node* button = WidgetUtility::find(view, Util::Utility::format("Castle%d", castleID));
    if (mapPanel == nullptr || view == nullptr || button == nullptr) {
        return;
    }
    // The panel's size serves as the visible window and the inner size as the whole map; their
    // difference is the distance that can be scrolled. With a panel 400 wide, a map 1200 wide and
    // a button at x 600, the result is (600 - 200) / 800, or 50 percent.
    const stage::Size panel = mapPanel->getContentSize();
    const stage::Size inner = view->getInnerSize();
    const stage::Vec2 at = button->getPosition();
    // An axis on which the map is not larger than the view does not scroll: 0 percent.
    float horizontal =
        inner.width > panel.width ? (at.x - panel.width / 2.0f) / (inner.width - panel.width) * 100.0f : 0.0f;
    // The vertical percentage runs against the y axis, hence the subtraction from 100. With a
    // height of 400 in 1200, a button at y 200 gives 100 percent and one at y 1000 gives 0.
    float vertical = inner.height > panel.height
                         ? 100.0f - (at.y - panel.height / 2.0f) / (inner.height - panel.height) * 100.0f
                         : 0.0f;
    // A button less than half a panel from the edge cannot be centred and falls outside the range:
    // x 100 in the example above gives -12.5, which becomes 0.
    horizontal = std::max(0.0f, std::min(100.0f, horizontal));
    vertical = std::max(0.0f, std::min(100.0f, vertical));
    view->jumpToHorizontalPercent(horizontal);
    view->jumpToVerticalPercent(vertical);
}

void NationSelectScene::back() {
    if (auto* button = Util::WidgetUtility::findAs<stage::PushButton>(mUIObject, "Panel/Back");
        button != nullptr) {
        // Disabled first, so that a second press during the closing animation does not start
        // another scene change.
        button->setEnabled(false);
    }
    if (mTimeline != nullptr) {
        mTimeline->playClip("out", false);
    }
    CustomScene* scene = CharacterMakeScene::createScene();
    if (scene != nullptr && scene->getBaseLayer() != nullptr) {
        // Lends the officer by raw pointer while mHuman keeps owning him. The new screen gets him
        // before the scene changes, so the values already chosen are there when it opens.
        scene->getBaseLayer()->setHumanInstance(mHuman.get());
    }
    Util::Utility::changeScene(scene, true);
}

int NationSelectScene::commitPlayer() {
    // A nation the data cannot seat him in leaves him without a lord.
    int nationID = 0;
    int castleID = 0;
    if (const Nation::Nation* nation =
            mSelectNation != 0 ? mPipe->getNationDatabase()->getNationByID(mSelectNation) : nullptr) {
        if (const Castle::Castle* castle = startCastle(mPipe, nation); castle != nullptr) {
            nationID = nation->getNationID();
            castleID = castle->getCastleID();
        }
    }
    int id = 0;
    // The move empties mHuman whatever the outcome, and a refused officer is destroyed with the
    // parameter. The method therefore works once: a second call passes a null officer and returns
    // 0, the result for "not placed".
    if (NewGame::placeOfficer(mPipe, std::move(mHuman), nationID, &id, castleID) !=
        NewGame::PlaceResult::PLACED) {
        return 0;
    }
    return id;
}

void NationSelectScene::submit() {
    if (!mLoaded) {
        return;
    }
    if (auto* button = Util::WidgetUtility::findAs<stage::PushButton>(mUIObject, "Panel/Submit");
        button != nullptr) {
        button->setEnabled(false);
    }
    if (mTimeline != nullptr) {
        mTimeline->playClip("out", false);
    }
    setVisibleLoading(true, LoadingType::LOADING, [this] {
        CustomScene* scene = MainScene::createScene();
        auto* main = scene != nullptr ? dynamic_cast<MainScene*>(scene->getBaseLayer()) : nullptr;
        // Checked before commitPlayer, so a failed main scene leaves the officer and the database
        // with this screen.
        if (main == nullptr) {
            return;
        }
        const int id = commitPlayer();
        DatabasePipe* pipe = mPipe;
        // Detaching gives up this screen's reference to the pipe. The extra one keeps it alive
        // until the main screen has attached it, and is then given back.
        pipe->retain();
        detachChild(pipe, false);
        main->attach(pipe);
        pipe->release();
        main->setDatabasePipe(pipe);
        mPipe = nullptr;
        // Needs the id from commitPlayer, because it looks the officer up in the database that now
        // holds him.
        NewGame::startGame(main->getPlayerAttr(), pipe, id);
        Util::Utility::changeScene(scene, true);
    });
}

} // namespace Holvaren::Qel::Scene
