/*
 * Finds the player's best finished game among the local history files, enters it with the ranking
 * service if it is at least as good as the score held there, and shows the ranking list. The work
 * is a chain of callbacks started by onEntryFinished: fetch the service's score, compare, send the
 * entry in three requests if needed, then load the list. The mBest fields filled on the way also
 * feed the share text. A failed entry or list request ends the chain in a dialog that offers a
 * fresh start or the title screen.
 */
#include "shell/RankingScene.h"

#include "BuildSettings.h"
#include "history/History.h"
#include "history/HistoryLoader.h"
#include "shell/HistoryScene.h"
#include "shell/TitleScene.h"
#include "stage/layout/Timeline.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/Watch.h"
#include "stage/system/Settings.h"
#include "stage/widgets/ListBox.h"
#include "ui/RankingPlate.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Scene {

namespace {
constexpr const char* kLayout = "res/Scene/RankingScene.csb";
// Both the number of plates built and the number of entries requested, so the list has room for
// the full answer.
constexpr int kRows = 20;
constexpr int32_t kEntrySlot = 1;

// The title screen that the ranking's ways back open: it does not log in again.
void toTitle() {
    CustomScene* scene = TitleScene::createScene();
    if (scene != nullptr) {
        if (auto* title = dynamic_cast<TitleScene*>(scene->getBaseLayer()); title != nullptr) {
            title->setMustConnect(false);
        }
    }
    Util::Utility::changeScene(scene, true);
}
} // namespace

CustomScene* RankingScene::createScene() {
    return SceneBase::createSceneFrom<RankingScene>(kLayout);
}

RankingScene* RankingScene::create(stage::Node* root) {
    auto* screen = new RankingScene();
    if (screen->init(root)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool RankingScene::init(stage::Node* node) {
    if (!SceneBase::init(node)) {
        return false;
    }
    using Util::WidgetUtility;
    mTimeline = WidgetUtility::runAnimation(mUIObject, kLayout);
    stage::Node* panel = WidgetUtility::find(mUIObject, "Panel");
    auto* list = WidgetUtility::findAs<stage::ListBox>(panel, "ListView");
    touch(
        WidgetUtility::find(panel, "Back"),
        [this](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Began) {
                back();
            }
        },
        SEType::CANCEL);
    touch(
        WidgetUtility::find(panel, "TweetButton"),
        [this](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Began) {
                share();
            }
        },
        SEType::NONE);
    // A plate that cannot be created is left out. getRanking goes by the size of mPlates and not
    // by kRows, so fewer plates just show fewer entries.
    for (int i = 0; i < kRows; ++i) {
        Plate::RankingPlate* plate = Plate::RankingPlate::create(nullptr);
        if (plate == nullptr) {
            continue;
        }
        // Blank rows stand in until the list arrives.
        plate->setInfo(0, "", 0);
        if (list != nullptr) {
            list->pushItem(plate);
        }
        // The order of insertion is the order of rank: getRanking writes entry i to plate i.
        mPlates.pushBack(plate);
    }
    return true;
}

void RankingScene::onEntryFinished() {
    SceneBase::onEntryFinished();
    if (mTimeline != nullptr) {
        mTimeline->playClip("in", false);
    }
    setVisibleLoading(true, LoadingType::CONNECT, [this] {
        connectAppInfoAndPlayerInfo([this](Syndrel::Player player) {
            // Has to be stored before the call below, which compares the local best with it.
            mServiceScore = player.score;
            updateRankingScore();
        });
    });
}

void RankingScene::updateRankingScore() {
    std::vector<std::string> texts;
    Util::WidgetUtility::getUserDataContainer(Util::WidgetUtility::find(mValues, "ConnectErrorDescription"),
                                              &texts, ",");
    // Reset so that the search starts from nothing; a record with score 0 is still accepted by the
    // comparison below.
    mBestScore = 0;
    mBestName.clear();
    mBestFace = 0;
    // The files are listed rather than probed number by number, newest first: on equal scores the oldest
    // wins.
    for (const int number :
         HistoryScene::listHistoryNumbers(stage::Settings::instance().getInt("HistoryID", 0))) {
        History::History record;
        History::HistoryLoader loader;
        loader.loadHeaderOnly(History::History::getSaveFullFileName(number), &record);
        // Greater or equal is what lets the older record win: with 300, 500, 500 from newest to
        // oldest, the last one read stays.
        if (record.getScore() >= mBestScore) {
            mBestScore = record.getScore();
            mBestName = record.getPlayerName();
            mBestFace = record.getFaceID();
            mBestPower = record.getPower();
            mBestDiplomacy = record.getDiplomacy();
            mBestIntellect = record.getIntellect();
            mBestEconomy = record.getEconomy();
            mBestLuck = record.getLuck();
            mBestAge = record.getAge();
        }
    }
    // A best score of 0 leaves nothing to share.
    Util::WidgetUtility::setVisible(Util::WidgetUtility::find(mUIObject, "Panel/TweetButton"),
                                    mBestScore != 0);
    // Only a strictly better score on the service skips the sending. With 900 there, a local 800
    // just loads the list, while 900 or more sends the entry first.
    if (mBestScore < mServiceScore) {
        getRanking();
        return;
    }

    // Message, face, score, each sent from the success of the one before; then the list.
    const std::string first = Util::Utility::itemAt(texts, 0);
    // The answers can arrive after this screen is gone. The watch then returns null, where a
    // captured this would dangle.
    stage::Watch<RankingScene> self(this);
    // Returns true when the chain must stop, which includes a screen that no longer exists. After
    // a false result self.get() is therefore not null, and the callbacks below use it without
    // another test.
    auto failed = [self, first](Syndrel::Error error) {
        RankingScene* screen = self.get();
        if (screen == nullptr) {
            return true;
        }
        if (error != Syndrel::ERROR_NONE) {
            screen->errorMessageBox(first);
            return true;
        }
        return false;
    };
    const int32_t face = mBestFace;
    const int32_t score = mBestScore;
    // The service's general fields are put to use here: the message carries the player's name and
    // the counter his face id. getRanking reads them back in the same roles, so both places must
    // change together.
    mSyndrel.connectSetPlayerMessage(
        kEntrySlot, mBestName, [self, failed, face, score](std::string, Syndrel::Error error) {
            if (failed(error)) {
                return;
            }
            self.get()->mSyndrel.connectSetPlayerCounter(
                kEntrySlot, face, [self, failed, score](std::string, Syndrel::Error error) {
                    if (failed(error)) {
                        return;
                    }
                    // The score goes last, so it is sent only once the name and face that belong
                    // to it have been accepted.
                    self.get()->mSyndrel.connectSetPlayerScore(
                        kEntrySlot, score, [self, failed](std::string, Syndrel::Error error) {
                            if (!failed(error)) {
                                self.get()->getRanking();
                            }
                        });
                });
        });
}

void RankingScene::getRanking() {
    std::vector<std::string> texts;
    Util::WidgetUtility::getUserDataContainer(Util::WidgetUtility::find(mValues, "ConnectErrorDescription"),
                                              &texts, ",");
    const std::string first = Util::Utility::itemAt(texts, 0);
    stage::Watch<RankingScene> self(this);
    mSyndrel.connectRankingList(
        Syndrel::Sort::DESC, Syndrel::Sort::DESC, kRows,
        [self, first](std::vector<Syndrel::Player> players, Syndrel::Error error) {
            RankingScene* screen = self.get();
            if (screen == nullptr) {
                return;
            }
            if (error != Syndrel::ERROR_NONE) {
                screen->errorMessageBox(first);
                return;
            }
            // Walks the plates rather than the answer: surplus players are dropped, and rows
            // beyond the answer are blanked.
            for (size_t i = 0; i < screen->mPlates.size(); ++i) {
                if (i < players.size()) {
                    screen->mPlates[i]->setInfo(players[i].counter, players[i].message, players[i].score);
                } else {
                    screen->mPlates[i]->setInfo(0, "", 0);
                }
            }
            // Ends the loading display opened in onEntryFinished; it stays up across all the
            // requests in between.
            screen->setVisibleLoading(false, LoadingType::CONNECT, nullptr);
        },
        false);
}

void RankingScene::errorMessageBox(std::string text) {
    pushMessageBox("Connect Error", std::move(text), Dialog::MessageBoxType::YES_NO,
                   [](Dialog::MessageBoxResult result) {
                       if (result == Dialog::MessageBoxResult::YES) {
                           // Trying again means a new screen, which runs the whole chain from the
                           // start. The handler captures nothing, so it does not depend on this
                           // screen.
                           Util::Utility::changeScene(RankingScene::createScene(), true);
                       } else {
                           toTitle();
                       }
                   });
}

void RankingScene::back() {
    if (mTimeline != nullptr) {
        mTimeline->playClip("out", false);
    }
    toTitle();
}

std::string RankingScene::shareUrl() const {
    // The wording comes from the scene's data, so its placeholders must match these arguments in
    // order and type: name, score, power, diplomacy, intellect, economy, luck, age.
    const std::string text = Util::Utility::format(
        Util::WidgetUtility::getUserData(Util::WidgetUtility::find(mValues, "TweetDescription")), mBestName,
        mBestScore, mBestPower, mBestDiplomacy, mBestIntellect, mBestEconomy, mBestLuck, mBestAge);
    std::string url = BuildSettings::SHARE_URL;
    // url already holds the share prefix when it is passed in for the encoded text. Only the text
    // is encoded, not the prefix.
    Util::Utility::urlEncode(text.c_str(), url);
    return url;
}

void RankingScene::share() {
    stage::Runtime::instance().openUrl(shareUrl());
}

} // namespace Holvaren::Qel::Scene
