#pragma once

namespace Holvaren::Qel::Scene {
class MainScene;
}

namespace QelTool {

// The fixed rule by which the player's officer is played, by taps through the touch router as a player's:
// on an event "Selector" C on a choice page (the last shown when fewer), else "Panel"; on the tutorial its
// "CloseButton"; on his turn with the menu enabled and no command running, once a turn when his life is at
// least 500 the training of his highest of power, intellect and diplomacy (ties in that order) from
// "MenuButton1", then "MenuButton2" (rest). Shared by qel-tool autoplay and stage_play's auto.
class PlayerRule {
public:
    enum class Step { NONE, TAPPED, COMMAND, REST };

    explicit PlayerRule(int choice) : mChoice(choice) {}

    // One frame's decision on the main screen: at most one tap, after which the rule waits kTapPause frames.
    Step act(Holvaren::Qel::Scene::MainScene* screen);
    // A new turn of the player's: the training may come again.
    void newTurn();

    // Frames between two taps: every clip of the screen and its dialogs ends within them.
    static constexpr int kTapPause = 10;

private:
    int mChoice;
    int mPause = 0;
    bool mTrained = false;
    int mPendingTraining = 0; // the sub-menu id to tap once the sub-menu is open
};

} // namespace QelTool
