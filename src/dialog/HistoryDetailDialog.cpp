/*
 * Presents one recorded life and builds the address that shares it. init binds the layout and
 * wires the close and share touches once, while initDialog can run again for each record to show.
 * It fills the widgets and copies the name and numbers into members, and shareUrl later reads
 * those copies instead of the record. Equipment names, event wording and the share template come
 * from the running scene's values node, so both filling and sharing depend on the scene that runs
 * at that moment.
 */
#include "dialog/HistoryDetailDialog.h"

#include <algorithm>
#include <vector>

#include "BuildSettings.h"
#include "history/History.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/ProgressBar.h"
#include "ui/FaceIcon.h"
#include "ui/SceneBase.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::WidgetUtility;

namespace {
// Looked up afresh on each call, so the texts come from whichever scene is running then; null when
// none is.
stage::Node* runningValues() {
    Scene::SceneBase* running = Util::Utility::runningSceneBase();
    return running != nullptr ? running->getValues() : nullptr;
}
} // namespace

HistoryDetailDialog* HistoryDetailDialog::create(stage::Node* node) {
    auto* dialog = new HistoryDetailDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool HistoryDetailDialog::init(stage::Node* node) {
    if (!Object::init() || !bindLayout(node, CSB_HISTORY_DETAIL)) {
        return false;
    }
    stage::Node* panel = WidgetUtility::find(node, "Panel");
    stage::Node* background = WidgetUtility::find(panel, "Background");
    mFaceIcon = Icon::FaceIcon::create(WidgetUtility::find(background, "Face"), 0);
    // A face that could not be created leaves the rest of the dialog working, and initDialog tests
    // the pointer again before using it.
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    // Both handlers hold this watch in place of a bare this and test it first, so a touch that
    // arrives after the dialog has gone does nothing.
    stage::Watch<HistoryDetailDialog> self(this);
    touch(
        WidgetUtility::find(panel, "CloseButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (self.get() != nullptr && phase == stage::TouchPhase::Ended) {
                self.get()->setVisible(false);
            }
        },
        SEType::CANCEL);
    touch(
        WidgetUtility::find(background, "TweetButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (self.get() != nullptr && phase == stage::TouchPhase::Ended) {
                // The address is built at the moment of the touch, so it carries the record filled
                // in last.
                stage::Runtime::instance().openUrl(self.get()->shareUrl());
            }
        },
        SEType::NONE);
    return true;
}

void HistoryDetailDialog::initDialog(History::History* history) {
    // A null record leaves the widgets and the copies for sharing as the previous record set them.
    if (history == nullptr) {
        return;
    }
    stage::Node* values = runningValues();
    std::vector<std::string> equipment;
    // The names are one comma-separated text; the record's equipment number picks its entry from
    // the split list further down.
    WidgetUtility::getUserDataContainer(WidgetUtility::find(values, "HumanEquip"), &equipment, ",");
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    const struct {
        const char* text;
        const char* bar;
        int32_t value;
    } statuses[] = {
        {"PowerText", "PowerBar", history->getPower()},
        {"DiplomacyText", "DiplomacyBar", history->getDiplomacy()},
        {"IntellectText", "IntellectBar", history->getIntellect()},
        {"EconomyText", "EconomyBar", history->getEconomy()},
        {"LuckText", "LuckBar", history->getLuck()},
    };
    for (const auto& status : statuses) {
        // The text shows the number as stored: 130 reads "130" while its bar stops at 100, and -5
        // reads "-5" over an empty bar.
        WidgetUtility::setText(WidgetUtility::find(background, status.text),
                               Util::Utility::format("%d", status.value));
        // The stored value itself, held to the bar's range (a damaged file may hold anything).
        if (auto* bar = WidgetUtility::findAs<stage::ProgressBar>(background, status.bar); bar != nullptr) {
            bar->setPercent(static_cast<float>(std::clamp(status.value, 0, 100)));
        }
    }
    WidgetUtility::setText(WidgetUtility::find(background, "ScoreText"),
                           Util::Utility::format("%d", history->getScore()));
    WidgetUtility::setText(WidgetUtility::find(background, "NameText"), history->getPlayerName());
    WidgetUtility::setText(WidgetUtility::find(background, "NationNameText"), history->getNationName());
    WidgetUtility::setText(WidgetUtility::find(background, "EquipNameText"),
                           Util::Utility::itemAt(equipment, history->getEquipment()));
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(history->getFaceID());
    }
    if (auto* list = WidgetUtility::findAs<stage::ListBox>(background, "ListView"); list != nullptr) {
        list->clearItems();
        for (const History::HistoryEvent& entry : *history->getHisotryContainer()) {
            stage::Node* loaded = WidgetUtility::loadUI(CSB_HISTORY_DETAIL_DESC);
            auto* row = dynamic_cast<stage::Control*>(WidgetUtility::find(loaded, "Panel"));
            // An event whose row layout has no usable "Panel" is skipped, and the events after it
            // still get their rows.
            if (row == nullptr) {
                continue;
            }
            // The extra reference keeps the row alive between leaving its loaded parent and
            // entering the list. Without it, detaching could destroy the row; the release after
            // pushItem leaves the list to hold it.
            row->retain();
            row->detach(false);
            WidgetUtility::setText(row->child("Text"), History::History::getMessage(entry, values));
            list->pushItem(row);
            row->release();
        }
    }
    mScore = history->getScore();
    mPlayerName = history->getPlayerName();
    mPower = history->getPower();
    mDiplomacy = history->getDiplomacy();
    mIntellect = history->getIntellect();
    mEconomy = history->getEconomy();
    mLuck = history->getLuck();
    // The age appears in none of the widgets filled here and is kept for the share text alone.
    mAge = history->getAge();
}

std::string HistoryDetailDialog::shareUrl() const {
    // The template decides the wording, but its placeholders must follow this argument order:
    // name, score, the five status values, then age.
    const std::string text = Util::Utility::format(
        WidgetUtility::getUserData(WidgetUtility::find(runningValues(), "TweetDescription")), mPlayerName,
        mScore, mPower, mDiplomacy, mIntellect, mEconomy, mLuck, mAge);
    std::string url = BuildSettings::SHARE_URL;
    Util::Utility::urlEncode(text.c_str(), url);
    return url;
}

} // namespace Holvaren::Qel::Dialog
