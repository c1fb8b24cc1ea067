/*
 * Drives a dialog through show and hide requests and checks, frame by frame, which clip its
 * timeline plays and how often its close hook runs. The makeDialog helper loads a layout tree,
 * hands its root to a TestDialog and puts both on a screen. The tests then step frames and read
 * the root's visibility, the current clip and the closed counter.
 */
#include <string>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "stage/layout/Timeline.h"
#include "ui/DialogBase.h"

using Holvaren::Util::WidgetUtility;

namespace {

class TestDialog : public Holvaren::Qel::Dialog::DialogBase {
public:
    // A failed init deletes the dialog and yields nullptr, which is what the null root case at the
    // end expects.
    static TestDialog* create(stage::Node* node, const std::string& layout) {
        auto* dialog = new TestDialog();
        if (dialog->init(node, layout)) {
            dialog->autorelease();
            return dialog;
        }
        delete dialog;
        return nullptr;
    }
    virtual bool init(stage::Node* node, const std::string& layout) {
        return Object::init() && bindLayout(node, layout);
    }
    void onClosed() override { ++closed; }
    stage::Timeline* timeline() const { return mTimeline; }
    int closed = 0;
};

// "in" and "out" of the fixture dialog last 12 and 11 frames at 60 fps: at most 6 frames at 30 fps.
constexpr int kClipFrames = 8;

class DialogBaseTest : public uitest::UiTest {
protected:
    // The tree comes from TestDialog.csb whatever layout is passed, so a test can pair a usable
    // root with a layout that offers no clips.
    TestDialog* makeDialog(const std::string& layout) {
        screen = showScreen("res/Scene/NoBox.csb");
        root = WidgetUtility::loadUI("res/Objects/TestDialog.csb");
        screen->getUIObject()->attach(root);
        TestDialog* dialog = TestDialog::create(root, layout);
        screen->attach(dialog);
        return dialog;
    }
    uitest::TestScreen* screen = nullptr;
    stage::Node* root = nullptr;
};

TEST_F(DialogBaseTest, ShowPlaysInOnceAndHideClosesAfterOut) {
    TestDialog* dialog = makeDialog("res/Objects/TestDialog.csb");
    ASSERT_NE(dialog->timeline(), nullptr);
    dialog->setVisible(false); // already hidden: nothing
    frames(kClipFrames);
    EXPECT_EQ(dialog->closed, 0);
    EXPECT_FALSE(dialog->timeline()->isPlaying());

    dialog->setVisible(true);
    EXPECT_TRUE(root->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->timeline()->currentClip(), "in");
    frames(kClipFrames);
    EXPECT_FALSE(dialog->timeline()->isPlaying());
    dialog->setVisible(true); // already shown: "in" is not replayed
    EXPECT_FALSE(dialog->timeline()->isPlaying());

    dialog->setVisible(false);
    EXPECT_EQ(dialog->timeline()->currentClip(), "out");
    // "out" takes 5.5 frames at 30 fps: after 4 it still runs, after 8 it has ended.
    frames(4);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(dialog->closed, 0);
    frames(4);
    EXPECT_FALSE(root->isVisible());
    EXPECT_EQ(dialog->closed, 1);
    frames(kClipFrames);
    EXPECT_EQ(dialog->closed, 1);
}

TEST_F(DialogBaseTest, RequestsDuringOutStillCloseOnce) {
    TestDialog* dialog = makeDialog("res/Objects/TestDialog.csb");
    dialog->setVisible(true);
    frames(2);
    dialog->setVisible(false); // while "in" plays: "out" starts at once
    EXPECT_EQ(dialog->timeline()->currentClip(), "out");
    frames(3);
    dialog->setVisible(true); // ignored: the root is still visible
    EXPECT_EQ(dialog->timeline()->currentClip(), "out");
    // The restart is what the next check proves: 3 + 4 = 7 frames of an unbroken "out" would
    // already have closed the dialog.
    dialog->setVisible(false); // restarts "out"
    frames(4);
    EXPECT_EQ(dialog->closed, 0);
    frames(4);
    EXPECT_FALSE(root->isVisible());
    EXPECT_EQ(dialog->closed, 1);
}

TEST_F(DialogBaseTest, WithoutTimelineOrRootVisibilityChangesAtOnce) {
    for (const char* layout : {"res/Objects/Absent.csb", "res/Scene/NoBox.csb"}) { // none, or no clips
        SCOPED_TRACE(layout);
        TestDialog* dialog = makeDialog(layout);
        dialog->setVisible(true);
        EXPECT_TRUE(root->isVisible());
        dialog->setVisible(false);
        EXPECT_FALSE(root->isVisible());
        frames(kClipFrames);
        // Hiding worked, yet the hook stays silent, as there was no "out" clip to end.
        EXPECT_EQ(dialog->closed, 0);
    }
    TestDialog* unbound = TestDialog::create(nullptr, "res/Objects/TestDialog.csb");
    EXPECT_EQ(unbound, nullptr);
}

} // namespace
