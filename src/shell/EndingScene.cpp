/*
 * Presents the play history whose number is stored as "HistoryID" and leads back to the title.
 * init loads the record's header and setInfo spreads it over the widgets, keeping a second set of
 * values for the share text. From then on onFrame turns the pages by counting calls. A touch on
 * the panel and the timeline's last frame both end in backToTitle, which a flag limits to one run.
 */
#include "shell/EndingScene.h"

#include "BuildSettings.h"
#include "history/HistoryLoader.h"
#include "shell/TitleScene.h"
#include "stage/actions/Chain.h"
#include "stage/actions/Invoke.h"
#include "stage/actions/Wait.h"
#include "stage/layout/Timeline.h"
#include "stage/loop/Runtime.h"
#include "stage/system/Settings.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/ProgressBar.h"
#include "ui/FaceIcon.h"
#include "util/HVSound.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Scene {

namespace {
constexpr const char* kLayout = "res/Scene/DeathEndingScene.csb";
constexpr float kMusicDelay = 4.0f;

// The value is used as a percentage without scaling, so 76 fills 76 percent. A node that is
// missing or is no progress bar is skipped.
void setBar(stage::Node* bar, int value) {
    if (auto* progress = dynamic_cast<stage::ProgressBar*>(bar); progress != nullptr) {
        progress->setPercent(static_cast<float>(value));
    }
}
} // namespace

CustomScene* EndingScene::createScene() {
    return SceneBase::createSceneFrom<EndingScene>(kLayout);
}

EndingScene* EndingScene::create(stage::Node* root) {
    auto* screen = new EndingScene();
    if (screen->init(root)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool EndingScene::init(stage::Node* node) {
    if (!SceneBase::init(node)) {
        return false;
    }
    using Util::WidgetUtility;
    stage::Node* panel = WidgetUtility::find(node, "Panel");
    stage::Node* detail = WidgetUtility::find(panel, "DetailPanel");
    mTimeline = WidgetUtility::runAnimation(node, kLayout);
    touch(
        panel,
        [this](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Began) {
                backToTitle();
            }
        },
        SEType::NONE);
    if (mTimeline != nullptr) {
        // Registered before playback starts, so the end of the timeline cannot be missed.
        mTimeline->setLastFrameCallback([this] { backToTitle(); });
        mTimeline->playFromFrame(0, true);
    }
    Util::HVSound* sound = Util::HVSound::getInstance();
    // BGM_ENDING starts at the end of init; this track is loaded now and takes over four seconds
    // later through the action chain.
    sound->preloadBackgroundMusic(BGM_TOWN_OF_DEATH);
    run(stage::Chain::create({stage::Wait::create(kMusicDelay), stage::Invoke::create([] {
                                  Util::HVSound::getInstance()->playBackgroundMusic(BGM_TOWN_OF_DEATH, false);
                              })}));
    // The icon has to exist before setInfo runs, since setInfo gives it the face number and skips
    // it when it is null.
    mFaceIcon = Icon::FaceIcon::create(WidgetUtility::find(detail, "Face"), 0);
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    touch(
        WidgetUtility::find(detail, "TweetButton"),
        [this](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Ended) {
                share();
            }
        },
        SEType::NONE);
    // The record is local to init. What sharing needs later is kept in mShare, so the file is not
    // read again.
    History::History record;
    History::HistoryLoader loader;
    loader.loadHeaderOnly(
        History::History::getSaveFullFileName(stage::Settings::instance().getInt("HistoryID", 0)), &record);
    setInfo(&record);
    startUpdates();
    sound->playBackgroundMusic(BGM_ENDING, false);
    return true;
}

void EndingScene::setInfo(const History::History* record) {
    using Util::WidgetUtility;
    if (record == nullptr) {
        return;
    }
    stage::Node* detail = WidgetUtility::find(mUIObject, "Panel/DetailPanel");
    std::vector<std::string> equipment;
    // The list of equipment names comes from the running scene if there is one, otherwise from
    // this screen. The record's equipment number then serves as the index into it.
    if (SceneBase* running = Util::Utility::runningSceneBase(); running != nullptr) {
        running->getHumanEquipName(&equipment);
    } else {
        getHumanEquipName(&equipment);
    }
    const struct {
        const char* text;
        const char* bar;
        int32_t value;
    } statuses[] = {
        {"PowerText", "PowerBar", record->getPower()},
        {"DiplomacyText", "DiplomacyBar", record->getDiplomacy()},
        {"IntellectText", "IntellectBar", record->getIntellect()},
        {"EconomyText", "EconomyBar", record->getEconomy()},
        {"LuckText", "LuckBar", record->getLuck()},
    };
    for (const auto& status : statuses) {
        WidgetUtility::setText(WidgetUtility::find(detail, status.text),
                               Util::Utility::format("%d", status.value));
        setBar(WidgetUtility::find(detail, status.bar), status.value);
    }
    WidgetUtility::setText(WidgetUtility::find(detail, "ScoreText"),
                           Util::Utility::format("%d", record->getScore()));
    WidgetUtility::setText(WidgetUtility::find(detail, "NameText"), record->getPlayerName());
    WidgetUtility::setText(WidgetUtility::find(detail, "NationNameText"), record->getNationName());
    WidgetUtility::setText(WidgetUtility::find(detail, "EquipNameText"),
                           Util::Utility::itemAt(equipment, record->getEquipment()));
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(record->getFaceID());
    }
    // Just the values that shareUrl puts into its text are copied; other fields of mShare, such as
    // the face, are not set here.
    mShare.setScore(record->getScore());
    mShare.setPlayerName(record->getPlayerName());
    mShare.setPower(record->getPower());
    mShare.setDiplomacy(record->getDiplomacy());
    mShare.setIntellect(record->getIntellect());
    mShare.setEconomy(record->getEconomy());
    mShare.setLuck(record->getLuck());
    mShare.setAge(record->getAge());
}

void EndingScene::onFrame(float) {
    ++mPageCounter;
    // Calls 1 to 400 only count; the 401st resets the counter and turns the page. At 30 calls a
    // second that is a little over 13 seconds a page.
    if (mPageCounter <= kFramesPerPage) {
        return;
    }
    mPageCounter = 0;
    auto* pages = Util::WidgetUtility::findAs<stage::Pager>(mUIObject, "Panel/PageView");
    if (pages == nullptr || pages->pageCount() == 0) {
        return; // nowhere to turn to
    }
    // Stops at the last page instead of starting over: with three pages the index goes 0, 1, 2 and
    // then stays at 2.
    const int target = std::min(pages->currentPage() + 1, pages->pageCount() - 1);
    pages->scrollToPage(target);
}

void EndingScene::backToTitle() {
    // A touch and the end of the timeline can both arrive here. Without the flag the second would
    // create another title scene and change scenes again.
    if (mLeft) {
        return;
    }
    mLeft = true;
    stopUpdates();
    Util::HVSound::getInstance()->stopBackgroundMusic();
    CustomScene* scene = TitleScene::createScene();
    if (scene != nullptr) {
        if (auto* title = dynamic_cast<TitleScene*>(scene->getBaseLayer()); title != nullptr) {
            title->setMustConnect(false);
        }
    }
    Util::Utility::changeScene(scene, true);
}

std::string EndingScene::shareUrl() const {
    SceneBase* running = Util::Utility::runningSceneBase();
    stage::Node* values = running != nullptr ? running->getValues() : mValues;
    // The pattern is text from the layout's values, so its placeholders must follow this order of
    // arguments: name, score, power, diplomacy, intellect, economy, luck, age.
    const std::string text = Util::Utility::format(
        Util::WidgetUtility::getUserData(Util::WidgetUtility::find(values, "TweetDescription")),
        mShare.getPlayerName(), mShare.getScore(), mShare.getPower(), mShare.getDiplomacy(),
        mShare.getIntellect(), mShare.getEconomy(), mShare.getLuck(), mShare.getAge());
    // The string starts as the fixed address and only the text goes through the encoding, so the
    // address keeps its own separators.
    std::string url = BuildSettings::SHARE_URL;
    Util::Utility::urlEncode(text.c_str(), url);
    return url;
}

void EndingScene::share() {
    stage::Runtime::instance().openUrl(shareUrl());
}

} // namespace Holvaren::Qel::Scene
