#pragma once

#include <cstdint>

#include "ui/DialogBase.h"

namespace stage {
class Pager;
}

namespace Holvaren::Qel::Dialog {

// The tutorials and who shows them: 1 the player's turn, 3 to 5 a new post (guardian, commander, any other),
// 7 the war dialog, 8 a skirmish.
enum TutorialType : int32_t {
    TUTORIAL_TURN = 1,
    TUTORIAL_POST_GUARDIAN = 3,
    TUTORIAL_POST_COMMANDER = 4,
    TUTORIAL_POST_OTHER = 5,
    TUTORIAL_WAR = 7,
    TUTORIAL_RPG_BATTLE = 8,
};

// Numbered help pages shown once per installation: the page view "Panel/Background/Tutorial%d" holds the
// pages of tutorial %d; the setting "Tutorial%d" records that it was filled in. "NextButton" turns the page
// (wrapping), "CloseButton" hides the dialog.
class TutorialDialog : public DialogBase {
public:
    static TutorialDialog* create(stage::Node* node);
    virtual bool init(stage::Node* node);

    // Makes tutorial n the shown page view (the previous one is hidden) and records it as seen at once. Does
    // not show the dialog. Without a page view for n none is current, and n is still recorded.
    void initDialog(int n);
    // The tutorial was filled in before (the setting "Tutorial%d", false when never stored).
    static bool isEndTutorial(int n);

    stage::Pager* getCurrentPageView() const { return mCurrentPageView; }

private:
    void nextPage();

    stage::Pager* mCurrentPageView = nullptr;
};

} // namespace Holvaren::Qel::Dialog
