/*
 * Lets the player shape a new officer and passes it on to the nation choice. The five ranks and
 * the rest points are kept in this screen, and together they make up the budget of 25; buttons and
 * the random deal move points between them. The face is written to the officer at once, whereas
 * name and status values are written on submit. An officer handed in from outside is turned back
 * into ranks, so that editing can go on from there.
 */
#include "shell/CharacterMakeScene.h"

#include "model/human/Human.h"
#include "shell/NationSelectScene.h"
#include "shell/NewGame.h"
#include "shell/TitleScene.h"
#include "stage/layout/Timeline.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/TextInput.h"
#include "ui/FaceIcon.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Scene {

namespace {
constexpr const char* kLayout = "res/Scene/CharacterMakeScene.csb";

// Status value of a rank and back, as the officer stores them.
uint8_t valueOf(int rank) {
    // Rank 0 is stored as 1 and rank 25 as 76, so a rank within the budget fits the byte.
    return static_cast<uint8_t>(3 * rank + 1);
}
int rankFrom(uint8_t value) {
    // Undoes valueOf: 76 gives 75 / 3 = 25. Values between two steps round down, so 5 gives rank
    // 1, and 0 gives rank 0 because the division truncates toward zero.
    return (static_cast<int>(value) - 1) / 3;
}

// Ties a status to its widgets under the status panel: text is the node that shows the rank, panel
// the node that holds the bar and the two buttons.
struct StatusWidgets {
    Human::HumanParamType type;
    const char* text;
    const char* panel;
};
constexpr StatusWidgets kStatuses[] = {
    {Human::PARAM_POWER, "PowerText", "PowerPanel"},
    {Human::PARAM_INTELLECT, "IntellectText", "IntellectPanel"},
    {Human::PARAM_DIPLOMACY, "DiplomacyText", "DiplomacyPanel"},
    {Human::PARAM_ECONOMY, "EconomyText", "EconomyPanel"},
    {Human::PARAM_LUCK, "LuckText", "LuckPanel"},
};

// Acts on touch-began only.
template <class F>
Object::TouchHandler onBegan(F action) {
    return [action](stage::Node*, stage::TouchPhase phase) {
        if (phase == stage::TouchPhase::Began) {
            action();
        }
    };
}
// Acts when the touch is released, which the rank buttons use so that one press moves one point.
template <class F>
Object::TouchHandler onEnded(F action) {
    return [action](stage::Node*, stage::TouchPhase phase) {
        if (phase == stage::TouchPhase::Ended) {
            action();
        }
    };
}
} // namespace

CustomScene* CharacterMakeScene::createScene() {
    return SceneBase::createSceneFrom<CharacterMakeScene>(kLayout);
}

CharacterMakeScene* CharacterMakeScene::create(stage::Node* root) {
    auto* screen = new CharacterMakeScene();
    if (screen->init(root)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool CharacterMakeScene::init(stage::Node* node) {
    if (!SceneBase::init(node)) {
        return false;
    }
    // With null the override stops after the base class's part. createFace below uses mHuman
    // without a check, so the officer has to be in place from here on.
    setHumanInstance(nullptr);
    mTimeline = Util::WidgetUtility::runAnimation(node, kLayout);
    using Util::WidgetUtility;
    if (auto* name = WidgetUtility::findAs<stage::TextInput>(node, "Panel/BackPanel/NamePanel/PlayerName")) {
        name->setAlignment(stage::Align::Centre);
    }
    mFaceIcon = Icon::FaceIcon::create(WidgetUtility::find(node, "Panel/BackPanel/Face"), 0);
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    touch(WidgetUtility::find(node, "Panel/Back"), onBegan([this] { back(); }), SEType::CANCEL);
    touch(WidgetUtility::find(node, "Panel/Submit"), onBegan([this] { submit(); }), SEType::DECISION9);
    // createFace only stores the new number in the officer; the icon follows through setFace,
    // which is why the two are called as a pair.
    touch(WidgetUtility::find(node, "Panel/BackPanel/ShuffleFaceButton"), onBegan([this] {
              createFace();
              setFace(mHuman->getFace());
          }),
          SEType::CURSOR);
    touch(WidgetUtility::find(node, "Panel/BackPanel/ShuffleParamsButton"),
          onBegan([this] { createRandomStatus(); }), SEType::CURSOR);
    // Start of the rule the other methods keep: rest points plus the five ranks equal
    // STATUS_POINT_BUDGET.
    mRestPoint = STATUS_POINT_BUDGET;
    mPowerRank = mIntellectRank = mDiplomacyRank = mEconomyRank = mLuckRank = 0;
    createFace();
    setFace(mHuman->getFace());
    stage::Node* status = statusPanel();
    for (const StatusWidgets& widgets : kStatuses) {
        setupStatusWidget(widgets.type, WidgetUtility::find(status, widgets.text),
                          WidgetUtility::find(status, widgets.panel));
    }
    updateRestPoint();
    return true;
}

stage::Node* CharacterMakeScene::statusPanel() {
    return Util::WidgetUtility::find(mUIObject, "Panel/BackPanel/StatusPanel");
}

// Gives the address of the rank, so the buttons can change it through the same lookup that getRank
// reads from. A type outside the five gives nullptr, which callers must check.
int* CharacterMakeScene::rankOf(Human::HumanParamType type) {
    switch (type) {
    case Human::PARAM_POWER:
        return &mPowerRank;
    case Human::PARAM_DIPLOMACY:
        return &mDiplomacyRank;
    case Human::PARAM_INTELLECT:
        return &mIntellectRank;
    case Human::PARAM_ECONOMY:
        return &mEconomyRank;
    case Human::PARAM_LUCK:
        return &mLuckRank;
    default:
        return nullptr;
    }
}

int CharacterMakeScene::getRank(Human::HumanParamType type) const {
    // The cast only allows sharing rankOf with the code that changes ranks; nothing is written
    // through the pointer here.
    const int* rank = const_cast<CharacterMakeScene*>(this)->rankOf(type);
    return rank != nullptr ? *rank : 0;
}

// Button_1 takes a point back from the status and Button_2 spends one on it. The handlers keep the
// type and look the rank up at each touch, so they also work on ranks replaced by a new deal or
// another officer.
void CharacterMakeScene::setupStatusWidget(Human::HumanParamType type, stage::Node*, stage::Node* panel) {
    touch(Util::WidgetUtility::find(panel, "Button_1"), onEnded([this, type] {
              int* rank = rankOf(type);
              // A rank stops at 0; going lower would hand out more rest points than the budget
              // has.
              if (rank == nullptr || *rank < 1) {
                  return;
              }
              --*rank;
              ++mRestPoint;
              updateRestPoint();
              updateStatusPoint();
          }),
          SEType::CURSOR);
    touch(Util::WidgetUtility::find(panel, "Button_2"), onEnded([this, type] {
              int* rank = rankOf(type);
              // With no rest points left nothing can be raised, which also keeps a rank at 25 or
              // less when the points started from the budget.
              if (rank == nullptr || mRestPoint <= 0) {
                  return;
              }
              ++*rank;
              --mRestPoint;
              updateRestPoint();
              updateStatusPoint();
          }),
          SEType::CURSOR);
}

void CharacterMakeScene::updateRestPoint() {
    stage::Node* text = Util::WidgetUtility::find(statusPanel(), "RestPointText");
    // The pattern comes from the node's user data, not from its visible text, so it is still there
    // for the next update after the text has been replaced.
    Util::WidgetUtility::setText(text,
                                 Util::Utility::format(Util::WidgetUtility::getUserData(text), mRestPoint));
}

void CharacterMakeScene::updateStatusPoint() {
    stage::Node* status = statusPanel();
    for (const StatusWidgets& widgets : kStatuses) {
        const int rank = getRank(widgets.type);
        Util::WidgetUtility::setText(Util::WidgetUtility::find(status, widgets.text),
                                     Util::Utility::format("%d", rank));
        auto* bar = Util::WidgetUtility::findAs<stage::ProgressBar>(
            Util::WidgetUtility::find(status, widgets.panel), "Bar");
        if (bar != nullptr) {
            // The bar shows the rank's share of the whole budget: rank 5 gives 5 * 100 / 25 = 20
            // percent, and the bar is full only when all points went into one status.
            bar->setPercent(static_cast<float>(rank) * 100.0f / static_cast<float>(STATUS_POINT_BUDGET));
        }
    }
}

// Deals the whole budget afresh, one point per pass. The draws are independent, so a status may
// end with 0 or with all 25.
void CharacterMakeScene::createRandomStatus() {
    mRestPoint = STATUS_POINT_BUDGET;
    mPowerRank = mIntellectRank = mDiplomacyRank = mEconomyRank = mLuckRank = 0;
    // The deal's own numbering, which is not that of the status types.
    int* ranks[] = {&mPowerRank, &mIntellectRank, &mDiplomacyRank, &mEconomyRank, &mLuckRank};
    while (mRestPoint != 0) {
        // The draw is used as an index, so its limit must match the number of entries in ranks.
        ++*ranks[Util::Utility::random(5)];
        --mRestPoint;
    }
    updateRestPoint();
    updateStatusPoint();
}

void CharacterMakeScene::createFace() {
    // The draw starts at 0, so adding 1 gives face numbers from 1 to 43.
    mHuman->setFace(static_cast<uint8_t>(Util::Utility::random(43) + 1));
}

void CharacterMakeScene::setFace(int face) {
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(face);
    }
}

void CharacterMakeScene::setHumanInstance(Human::Human* human) {
    SceneBase::setHumanInstance(human);
    if (human == nullptr) {
        return;
    }
    // The ranks are worked out from the stored values and the rest points from the ranks. Five
    // values of 13 give rank 4 each, 20 points spent and 5 left. Values above what the budget
    // allows leave a negative rest, and Button_2 then does nothing until enough points are taken
    // back.
    setFace(mHuman->getFace());
    mPowerRank = rankFrom(mHuman->getPower());
    mIntellectRank = rankFrom(mHuman->getIntellect());
    mDiplomacyRank = rankFrom(mHuman->getDiplomacy());
    mEconomyRank = rankFrom(mHuman->getEconomy());
    mLuckRank = rankFrom(mHuman->getLuck());
    mRestPoint =
        STATUS_POINT_BUDGET - (mPowerRank + mIntellectRank + mDiplomacyRank + mEconomyRank + mLuckRank);
    updateRestPoint();
    updateStatusPoint();
}

void CharacterMakeScene::back() {
    if (mTimeline != nullptr) {
        mTimeline->playClip("out", false);
    }
    CustomScene* scene = TitleScene::createScene();
    if (scene != nullptr) {
        if (auto* title = dynamic_cast<TitleScene*>(scene->getBaseLayer()); title != nullptr) {
            title->setMustConnect(false);
        }
    }
    Util::Utility::changeScene(scene, true);
}

void CharacterMakeScene::submit() {
    if (mTimeline != nullptr) {
        mTimeline->playClip("out", false);
    }
    // The next scene is made and the officer filled in the callback given to the loading display,
    // not directly in the touch handler.
    setVisibleLoading(true, LoadingType::LOADING, [this] {
        CustomScene* scene = NationSelectScene::createScene();
        SceneBase* nation = scene != nullptr ? scene->getBaseLayer() : nullptr;
        std::string name;
        if (auto* field = Util::WidgetUtility::findAs<stage::TextInput>(
                mUIObject, "Panel/BackPanel/NamePanel/PlayerName");
            field != nullptr) {
            name = field->getText();
        }
        // Takes these characters out of the name: "A%b" becomes "Ab". The result may be empty, as
        // it also is when the input field is not found.
        for (const char* removed : {"%", "$", "-", "["}) {
            name = Util::Utility::replace(name, removed, "");
        }
        mHuman->setFirstName(name);
        mHuman->setPower(valueOf(mPowerRank));
        mHuman->setIntellect(valueOf(mIntellectRank));
        mHuman->setDiplomacy(valueOf(mDiplomacyRank));
        mHuman->setEconomy(valueOf(mEconomyRank));
        mHuman->setLuck(valueOf(mLuckRank));
        // The start values are set after the status values are in the officer, and both before the
        // next scene receives it.
        NewGame::setStartValues(mHuman.get());
        if (nation != nullptr) {
            nation->setHumanInstance(mHuman.get());
        }
        Util::Utility::changeScene(scene, true);
    });
}

} // namespace Holvaren::Qel::Scene
