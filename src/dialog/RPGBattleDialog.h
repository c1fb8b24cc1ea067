#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/human/Human.h"
#include "ui/DialogBase.h"

namespace stage {
class Action;
class Node;
} // namespace stage

namespace Holvaren::Qel {
class DatabasePipe;
namespace Icon {
class FaceIcon;
}
namespace Skill {
class Skill;
}
} // namespace Holvaren::Qel

namespace Holvaren::Qel::Dialog {

enum RPGBattlePhase : int32_t {
    RPG_PHASE_NONE = 0,
    PLAYER_ROUND_START = 1,
    MEMBER_COMMAND = 2, // command turn of member 1; the member at index i has 2 + i
    MEMBER_COMMAND_SECOND = 3,
    MEMBER_COMMAND_THIRD = 4,
    ENEMY_ROUND_START = 5,
    ENEMY_ATTACK = 6,
    BATTLE_WON = 7,
    WAITING = 8,
};

enum RPGAttackType : int32_t {
    RPG_ATTACK_FIGHT = 0,
    RPG_ATTACK_CRITICAL = 1,
    RPG_ATTACK_PERSUADE = 2,
};

// Which value text of a party status panel.
enum RPGStatusPanelType : int32_t {
    RPG_STATUS_ATTACK = 0,
    RPG_STATUS_DEFENSE = 1,
    RPG_STATUS_LIFE = 2,
};

// The skirmish of a search: the player's officer and up to two vassals against three generated enemies, in
// rounds paced by waits and effects. It runs on its own per-frame update and changes the model, the counters
// and the save file itself; nobody is called back.
class RPGBattleDialog : public DialogBase {
public:
    // Effect index under every enemy's "AnimPanel".
    enum Effect : int32_t {
        EFFECT_MAGIC = 0,
        EFFECT_SLASH = 1,
        EFFECT_SKILL = 2,
        EFFECT_PERSUASION = 3,
    };
    // Action tags.
    static constexpr int kEffectTimelineTag = 0;
    static constexpr int kStatusBlinkTag = 1;
    static constexpr int kWaitTag = 2;

    static RPGBattleDialog* create(stage::Node* node);
    virtual bool init(stage::Node* node);

    // Prepares a battle for the party (player's officer first, then up to two vassals; the list is copied)
    // and schedules the step. Call createEnemy next.
    void initDialog(const std::vector<Human::Human*>& party);
    void createEnemy(int level);
    static int getRPGLevel(const Human::Human* human);

    // The acting member's command on the selected enemy; ignored unless a member's prompt waits for it.
    void executeAttack(RPGAttackType type);
    // The party's escape; ignored unless a member's prompt waits for a command.
    void executeAway();
    void next();
    bool isAllDead() const;
    int getDamage(const Human::Human* human, bool magic);
    void executeDamage(Human::Human* human, int damage);
    // A delay of 1.7 s (0.6 s with "FastRPGBattle"), then next().
    stage::Action* createWaitAnimation();

    void onFrame(float dt) override;

    stage::Node* getMessageText();
    stage::Node* getMenuPanel();
    stage::Node* getFightButton();
    stage::Node* getCriticalButton();
    stage::Node* getPersuadedButton();
    stage::Node* getAwayButton();
    // The picture holder "Image" of enemy area n (1 to 3).
    stage::Node* getEnemyPanel(int n);
    stage::Node* getEnemyInfoPanel(int n);
    void changeEnemy(int n, int picture);
    void setVisibleEnemyPanel(int n, bool visible);
    void setVisibleSelector(int n);
    void setVisibleStatusPanel(int n, bool visible);
    void setPlayerBaseInfo(int n, int face, int level, const std::string& name);
    void setStatusValue(RPGStatusPanelType type, int n, int value);
    void actionShakeStatusPanel(int n);

    RPGBattlePhase getBattlePhase() const { return mBattlePhase; }
    int getTargetNumber() const { return mTargetNumber; }
    int getActorIndex() const { return mActorIndex; }
    const std::vector<Human::Human>& getEnemies() const { return mEnemies; }
    const std::vector<Human::Human*>& getParty() const { return mParty; }
    const std::vector<std::string>& getMessageTexts() const { return mMessageTexts; }
    // True from a member's prompt until his command or the escape.
    bool isWaitingCommand() const { return mWaitingCommand; }

private:
    void showTutorial();
    void partyStep();
    void enemyStep();
    void victory();
    void onVictoryClosed();
    void defeat();
    void enemyAttack();
    void collectPartySkills();
    void setMenuEnabled(bool enabled);
    void showMessage(const std::string& text);
    std::string message(int index) const;
    void playEffect(int enemyNumber, Effect effect, bool blink);
    // After a command's effect and delay: the enemy it hit, when down, leaves the screen; then next().
    void finishCommand(int enemyNumber);
    void hideFallenEnemy(int enemyNumber);
    void hideStatusPanel(int n);
    void refreshPartyLives();
    void setEnemyNameColor(int n, bool persuaded);
    stage::Node* getStatusPanel(int n);
    stage::Node* getEnemyArea(int n);
    Skill::Skill* skillOf(const Human::Human* human) const;
    static DatabasePipe* pipe();
    static bool isFast();

    std::vector<Human::Human*> mParty;
    std::vector<Human::Human> mEnemies;
    std::vector<std::string> mMessageTexts;
    RPGBattlePhase mPreviousPhase = RPG_PHASE_NONE;
    RPGBattlePhase mBattlePhase = RPG_PHASE_NONE;
    std::vector<Icon::FaceIcon*> mFaceIcons;
    int mActorIndex = 0;
    int mTargetNumber = 1;
    bool mHasRoundHeal = false;
    int mRoundHealValue = 0;
    bool mHasPartyAttackUp = false;
    int mPartyAttackUpValue = 0;
    bool mHasPartyDefenseUp = false;
    int mPartyDefenseUpValue = 0;
    bool mWaitingCommand = false;
};

} // namespace Holvaren::Qel::Dialog
