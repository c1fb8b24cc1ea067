/*
 * Covers the layout helpers and the sound wrapper on top of the UiTest fixture. LayoutTexts and
 * Sound are aliases of that fixture, which give two named groups the same reset services. The
 * layout tests load fixture trees and look nodes up by path; the sound test calls the wrapper and
 * then checks what reached the shared audio player.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../ui/UiTestSupport.h"
#include "stage/layout/Timeline.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/TextLabel.h"
#include "util/HVSound.h"
#include "util/ResourceConstants.h"

using Holvaren::Util::HVSound;
using Holvaren::Util::WidgetUtility;

namespace {

using LayoutTexts = uitest::UiTest;

TEST_F(LayoutTexts, UserDataWholeAndAsAList) {
    stage::Node* values = WidgetUtility::loadUI(Holvaren::CSB_VALUES);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(WidgetUtility::getUserData(values->child("Template")), "%d/%d"); // unformatted
    EXPECT_EQ(WidgetUtility::getUserData(values), "");                         // no user data
    EXPECT_EQ(WidgetUtility::getUserData(nullptr), "");

    // The old entry shows that the list is replaced. Empty pieces inside the user data are kept,
    // and a missing node leaves an empty list rather than the previous result.
    std::vector<std::string> list = {"stale"};
    WidgetUtility::getUserDataContainer(values->child("HumanEquip"), &list, ",");
    EXPECT_EQ(list, (std::vector<std::string>{"Foot", "", "Horse", "Guns"}));
    WidgetUtility::getUserDataContainer(values->child("Missing"), &list, ",");
    EXPECT_TRUE(list.empty());
    // Two loads are two trees.
    EXPECT_NE(WidgetUtility::loadUI(Holvaren::CSB_VALUES), values);
}

TEST_F(LayoutTexts, MissingFilesGiveNullAndADebugLine) {
    EXPECT_EQ(WidgetUtility::loadUI("res/Objects/Absent.csb"), nullptr);
    EXPECT_EQ(WidgetUtility::loadAnimation("res/Objects/Absent.csb"), nullptr);
    EXPECT_TRUE(stage::Log::instance().contains("res/Objects/Absent"));
    // Emptied between the two files, so the next check has to be met by the loads of the broken
    // one.
    stage::Log::instance().clear();
    EXPECT_EQ(WidgetUtility::loadUI("res/Objects/Broken.csb"), nullptr); // cut off mid-tree
    EXPECT_EQ(WidgetUtility::loadAnimation("res/Objects/Broken.csb"), nullptr);
    EXPECT_TRUE(stage::Log::instance().contains("res/Objects/Broken"));
    // The same layout file serves loadUI for its tree and loadAnimation for its clips.
    stage::Timeline* timeline = WidgetUtility::loadAnimation(Holvaren::CSB_MESSAGE_BOX);
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->hasClip("in"));
    EXPECT_TRUE(timeline->hasClip("out"));
}

TEST_F(LayoutTexts, LookupsAndSettersAreNullSafe) {
    stage::Node* box = WidgetUtility::loadUI(Holvaren::CSB_MESSAGE_BOX);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WidgetUtility::find(box, "Panel/Text"), box->child("Panel")->child("Text"));
    // The walk has to stop at the missing middle step instead of searching on for "Text".
    EXPECT_EQ(WidgetUtility::find(box, "Panel/Nothing/Text"), nullptr);
    EXPECT_EQ(WidgetUtility::find(nullptr, "Panel"), nullptr);
    // The node exists but is a label, so the typed lookup gives null just as for a missing one.
    EXPECT_EQ(WidgetUtility::findAs<stage::PushButton>(box, "Panel/Text"), nullptr);

    // The same call writes the text of a label and the title of a button, depending on the node it
    // gets.
    WidgetUtility::setText(WidgetUtility::find(box, "Panel/Text"), "label");
    WidgetUtility::setText(box->child("OKButton"), "title");
    EXPECT_EQ(WidgetUtility::findAs<stage::TextLabel>(box, "Panel/Text")->getText(), "label");
    EXPECT_EQ(WidgetUtility::findAs<stage::PushButton>(box, "OKButton")->getTitle(), "title");
    // These three calls have nothing to act on; getting past them is the check.
    WidgetUtility::setText(nullptr, "x");
    WidgetUtility::setVisible(nullptr, false);
    WidgetUtility::addTouchUIEvent(nullptr, [](stage::Node*, stage::TouchPhase) {});

    auto* button = WidgetUtility::findAs<stage::PushButton>(box, "YesButton");
    // Switched off first, so the enabled state seen below must come from addTouchUIEvent.
    button->setTouchEnabled(false);
    WidgetUtility::addTouchUIEvent(button, [](stage::Node*, stage::TouchPhase) {});
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_TRUE(button->hasTouchListener());
}

using Sound = uitest::UiTest;

TEST_F(Sound, PathsPassUnchangedWithFixedPlayback) {
    HVSound* sound = HVSound::getInstance();
    // A repeated call must return the same instance.
    EXPECT_EQ(HVSound::getInstance(), sound);
    sound->preloadBackgroundMusic(Holvaren::BGM_TOWN_OF_DEATH);
    sound->playBackgroundMusic(Holvaren::BGM_TOWN_OF_DEATH, false);
    // Each play returns its own number, which is what stopEffect needs later. The first effect
    // does not loop, so just the second number appears among the looping ones, until it is
    // stopped.
    const unsigned first = sound->playEffect(Holvaren::SE_CURSOR1, false);
    const unsigned second = sound->playEffect(Holvaren::SE_CANCEL5, true);
    EXPECT_NE(first, second);
    stage::AudioPlayer& audio = stage::AudioPlayer::instance();
    EXPECT_EQ(audio.music(), Holvaren::BGM_TOWN_OF_DEATH);
    EXPECT_FALSE(audio.musicLoops());
    EXPECT_EQ(effects(), (std::vector<std::string>{Holvaren::SE_CURSOR1, Holvaren::SE_CANCEL5}));
    EXPECT_EQ(audio.loopingEffects(), (std::vector<unsigned>{second}));
    sound->stopEffect(second);
    EXPECT_TRUE(audio.loopingEffects().empty());

    // Stopping clears the current track but leaves the preloaded list alone.
    sound->stopBackgroundMusic();
    EXPECT_EQ(audio.music(), "");
    EXPECT_EQ(audio.preloadedMusic(), (std::vector<std::string>{Holvaren::BGM_TOWN_OF_DEATH})); // data kept
    // Both volumes are still at full level after the whole sequence.
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
}

} // namespace
