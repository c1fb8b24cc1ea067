/*
 * Runs a turn-based battle between a party and three enemies as a state machine on mBattlePhase.
 * onFrame advances it, and WAITING parks it until a button or a timed action moves it on, mostly
 * through next(), which picks the following phase from mPreviousPhase. A member's command passes
 * through executeAttack, playEffect, finishCommand and next; an enemy's turn through enemyAttack,
 * a timed wait and next. init binds the layout once, initDialog resets the state for each battle,
 * and createEnemy has to fill mEnemies before the battle first looks for survivors, as an empty
 * list counts as beaten.
 */
#include "dialog/RPGBattleDialog.h"

#include "dialog/EventMessageDialog.h"
#include "dialog/TutorialDialog.h"
#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/Achievement.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/item/ItemDatabase.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "shell/MainScene.h"
#include "stage/actions/Chain.h"
#include "stage/actions/Flash.h"
#include "stage/actions/Invoke.h"
#include "stage/actions/Together.h"
#include "stage/actions/Wait.h"
#include "stage/layout/Timeline.h"
#include "stage/scene/Watch.h"
#include "stage/system/Settings.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/TextLabel.h"
#include "ui/FaceIcon.h"
#include "util/HVSound.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

namespace {

// The layout numbers its panels and selectors from 1, while mParty, mEnemies and mFaceIcons count
// from 0, so panel n belongs to entry n - 1.
constexpr int kPanels = 3;
constexpr int kVictoryEventID = 20100;
constexpr int kGameOverEventID = 5001;
constexpr int kTutorialNumber = 8;
// The state a persuaded enemy holds.
constexpr Human::HumanStatus kPersuaded = Human::STATE_UNHEALTHY;
// isFast() picks between the two values each time a wait is built, so a changed setting takes
// effect from the next wait.
constexpr float kWaitSeconds = 1.7f;
constexpr float kFastWaitSeconds = 0.6f;
// Counted from the last frame of the effect, or from the command itself when there is no effect to
// play.
constexpr float kEffectDelaySeconds = 1.7f;
constexpr float kFastEffectDelaySeconds = 1.0f;
constexpr float kAwaySeconds = 2.0f;
constexpr float kBlinkSeconds = 1.0f;
constexpr int kBlinkTimes = 3;

// The order has to match the Effect values: init attaches one node per layout in this order, and
// playEffect fetches it with childAt(effect).
const char* const kEffectLayouts[] = {CSB_EFFECT_MAGIC, CSB_EFFECT_SLASH, CSB_EFFECT_SKILL,
                                      CSB_EFFECT_PERSUASION};
const char* const kEnemyLetters[] = {"A", "B", "C"};

std::string numbered(const char* name, int n) {
    return name + std::to_string(n);
}

Scene::MainScene* mainScene() {
    return Utility::runningMainScene();
}

} // namespace

// A failed init deletes the dialog and gives null, so the caller has to check the result.
RPGBattleDialog* RPGBattleDialog::create(stage::Node* node) {
    auto* dialog = new RPGBattleDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool RPGBattleDialog::init(stage::Node* node) {
    if (!Object::init()) {
        return false;
    }
    if (!bindLayout(node, CSB_RPG_BATTLE)) {
        return false;
    }
    // Each enemy area gets its own hidden set of effects, built once here and replayed in every
    // battle.
    for (int n = 1; n <= kPanels; ++n) {
        stage::Node* animPanel = WidgetUtility::find(getEnemyArea(n), "AnimPanel");
        if (animPanel == nullptr) {
            continue;
        }
        for (const char* layout : kEffectLayouts) {
            stage::Node* effect = WidgetUtility::loadUI(layout);
            // A placeholder keeps every later effect at its index.
            if (effect == nullptr) {
                effect = stage::Node::create();
            }
            effect->setVisible(false);
            animPanel->attach(effect);
            // The timeline runs on its effect node under a tag, which is how playEffect finds it
            // again.
            if (stage::Timeline* timeline = WidgetUtility::loadAnimation(layout)) {
                effect->run(timeline);
                timeline->setTag(kEffectTimelineTag);
            }
        }
    }

    // The callbacks hold a watched pointer and test it at each touch, where a bare this could
    // dangle once the dialog is gone.
    stage::Watch<RPGBattleDialog> self(this);
    // Wraps an action so that it runs on release only. Whether a command is due at that moment is
    // left to executeAttack and executeAway.
    const auto onEnded = [self](auto action) {
        return [self, action](stage::Node*, stage::TouchPhase phase) {
            if (RPGBattleDialog* dialog = self.get();
                dialog != nullptr && phase == stage::TouchPhase::Ended) {
                action(dialog);
            }
        };
    };
    touch(getFightButton(), onEnded([](RPGBattleDialog* d) { d->executeAttack(RPG_ATTACK_FIGHT); }),
          SEType::NONE);
    touch(getCriticalButton(), onEnded([](RPGBattleDialog* d) { d->executeAttack(RPG_ATTACK_CRITICAL); }),
          SEType::NONE);
    touch(getPersuadedButton(), onEnded([](RPGBattleDialog* d) { d->executeAttack(RPG_ATTACK_PERSUADE); }),
          SEType::NONE);
    touch(getAwayButton(), onEnded([](RPGBattleDialog* d) { d->executeAway(); }), SEType::NONE);

    for (int n = 1; n <= kPanels; ++n) {
        // No phase is tested, so the first touch event already moves the target. This works out of
        // turn too, since executeAttack reads mTargetNumber only when a command is given.
        touch(
            WidgetUtility::find(getEnemyPanel(n), "Panel"),
            [self, n](stage::Node*, stage::TouchPhase) {
                if (RPGBattleDialog* dialog = self.get()) {
                    dialog->mTargetNumber = n;
                    dialog->setVisibleSelector(n);
                }
            },
            SEType::NONE);
    }

    // The messages are kept in the user data of the message label: a comma parts them and "|"
    // stands for a line break, so no message can contain either sign itself. message() reads them
    // by position, which makes their order part of the layout's contract.
    const std::string texts = Utility::replace(WidgetUtility::getUserData(getMessageText()), "|", "\n");
    Utility::split(&mMessageTexts, texts, ",");

    for (int n = 1; n <= kPanels; ++n) {
        Icon::FaceIcon* icon = nullptr;
        if (stage::Node* face = WidgetUtility::find(getStatusPanel(n), "Face")) {
            icon = Icon::FaceIcon::create(face, 0);
            if (icon != nullptr) {
                attach(icon);
            }
        }
        // A missing icon is stored as null, so that the icon of panel n stays at index n - 1.
        mFaceIcons.push_back(icon);
    }

    Util::HVSound::getInstance()->preloadBackgroundMusic(BGM_RPG_BATTLE);
    return true;
}

// The party is a copy of the list but not of its members: the dialog works on the caller's Human
// objects, so the life lost here stays lost after the battle.
void RPGBattleDialog::initDialog(const std::vector<Human::Human*>& party) {
    mParty = party;
    mActorIndex = 0;
    mWaitingCommand = false;
    mPreviousPhase = RPG_PHASE_NONE;
    // A wait left over from an earlier battle would otherwise call next() in the middle of this
    // one.
    stopActionByTag(kWaitTag);
    // All panels are hidden first, so a smaller party leaves none of the last battle's panels
    // showing.
    for (int n = 1; n <= kPanels; ++n) {
        hideStatusPanel(n);
    }
    for (size_t i = 0; i < mParty.size(); ++i) {
        Human::Human* member = mParty[i];
        const int n = static_cast<int>(i) + 1;
        // Companions start each battle with 500 life, while the first member keeps the life he
        // came with.
        if (i > 0) {
            member->setLife(500);
        }
        setVisibleStatusPanel(n, true);
        setPlayerBaseInfo(n, member->getFace(), getRPGLevel(member), member->getName());
        setStatusValue(RPG_STATUS_ATTACK, n, member->getPower());
        setStatusValue(RPG_STATUS_DEFENSE, n, member->getIntellect());
        setStatusValue(RPG_STATUS_LIFE, n, member->getLife());
    }
    showMessage(message(1));
    // Either side opens the battle with an even chance.
    mBattlePhase = Utility::random(2) == 0 ? PLAYER_ROUND_START : ENEMY_ROUND_START;
    mTargetNumber = 1;
    setVisibleSelector(1);
    // This has to follow the life reset above, because members without life add no skill bonus.
    collectPartySkills();

    // The title is the name of the castle the first member belongs to, and stays empty without a
    // party, a database or a castle.
    std::string title;
    if (!mParty.empty() && pipe() != nullptr) {
        if (Castle::Castle* castle = pipe()->getCastleDatabase()->getCastleByID(mParty[0]->getCastleID())) {
            title = castle->getCastleName();
        }
    }
    WidgetUtility::setText(WidgetUtility::find(mRoot, "Panel/TitleText"), title);

    Util::HVSound::getInstance()->stopBackgroundMusic();
    Util::HVSound::getInstance()->playBackgroundMusic(BGM_RPG_BATTLE, true);

    showTutorial();
    // Updates start last, so the first frame finds the phase, the party and the bonuses in place.
    startUpdates();
}

void RPGBattleDialog::showTutorial() {
    if (TutorialDialog::isEndTutorial(kTutorialNumber)) {
        return;
    }
    if (Scene::MainScene* scene = mainScene(); scene != nullptr && scene->getTutorialDialog() != nullptr) {
        scene->getTutorialDialog()->initDialog(kTutorialNumber);
        scene->getTutorialDialog()->setVisible(true);
    }
}

// Rolls three enemies whose strength grows with level. At level 10 power and intellect are even
// numbers from 2 to 20, diplomacy and luck run from 1 to 10, and life is 100. The casts to uint8_t
// hold up to level 127, where the doubled values reach 254.
void RPGBattleDialog::createEnemy(int level) {
    for (int n = 1; n <= kPanels; ++n) {
        // Pictures are drawn from 1 to 16 for each panel separately, so two enemies can look
        // alike.
        changeEnemy(n, Utility::random(16) + 1);
    }
    for (int n = 1; n <= kPanels; ++n) {
        setVisibleEnemyPanel(n, true);
    }
    mEnemies.clear();
    for (int n = 1; n <= kPanels; ++n) {
        Human::Human enemy;
        // The first message is the pattern for enemy names and takes the letter of the panel.
        enemy.setFirstName(Utility::format(message(0), kEnemyLetters[n - 1]));
        enemy.setPower(static_cast<uint8_t>(2 * (Utility::random(level) + 1)));
        enemy.setDiplomacy(static_cast<uint8_t>(Utility::random(level) + 1));
        enemy.setIntellect(static_cast<uint8_t>(2 * (Utility::random(level) + 1)));
        enemy.setLuck(static_cast<uint8_t>(Utility::random(level) + 1));
        enemy.setLife(10 * level);
        mEnemies.push_back(enemy);
        stage::Node* info = getEnemyInfoPanel(n);
        WidgetUtility::setText(WidgetUtility::find(info, "EnemyNameText"), enemy.getName());
        setEnemyNameColor(n, false);
        WidgetUtility::setText(WidgetUtility::find(info, "LvText"),
                               Utility::format("%d", getRPGLevel(&enemy)));
    }
}

// A weighted mean with power and intellect counted twice, hence the 6. Power 80, diplomacy 50,
// intellect 60 and luck 40 give 370 / 6, cut down to 61.
int RPGBattleDialog::getRPGLevel(const Human::Human* human) {
    if (human == nullptr) {
        return 0;
    }
    return (2 * human->getPower() + human->getDiplomacy() + 2 * human->getIntellect() + human->getLuck()) / 6;
}

// The win test comes last, so a win found by either step ends the battle in the same frame. In
// WAITING none of the three does anything.
void RPGBattleDialog::onFrame(float) {
    partyStep();
    enemyStep();
    if (mBattlePhase == BATTLE_WON) {
        victory();
    }
}

void RPGBattleDialog::partyStep() {
    if (mBattlePhase == PLAYER_ROUND_START) {
        if (mActorIndex >= 0 && mActorIndex < static_cast<int>(mParty.size())) {
            showMessage(Utility::format(message(2), mParty[mActorIndex]->getName()));
        }
        setMenuEnabled(true);
        setVisibleSelector(mTargetNumber);
        // The heal comes once per party round and goes to fallen members too; refreshPartyLives
        // then brings back the panel of anyone whose life has risen above 0.
        if (mHasRoundHeal) {
            for (Human::Human* member : mParty) {
                member->addLife(mRoundHealValue, false);
            }
            refreshPartyLives();
        }
        mPreviousPhase = PLAYER_ROUND_START;
        mBattlePhase = MEMBER_COMMAND;
        return;
    }
    // The range test relies on the three command phases being consecutive in the enum.
    if (mBattlePhase < MEMBER_COMMAND || mBattlePhase > MEMBER_COMMAND_THIRD) {
        return;
    }
    // Recorded before next() can run, since next() decides by this value whose turn follows.
    mPreviousPhase = mBattlePhase;
    // A fallen member, or a place the party does not fill, is passed over without waiting for a
    // command.
    if (mActorIndex < 0 || mActorIndex >= static_cast<int>(mParty.size()) ||
        mParty[mActorIndex]->getLife() < 1) {
        next();
        return;
    }
    showMessage(Utility::format(message(2), mParty[mActorIndex]->getName()));
    setMenuEnabled(true);
    setVisibleSelector(mTargetNumber);
    // WAITING is also used while timers run; mWaitingCommand marks the kind that a button may end.
    mBattlePhase = WAITING;
    mWaitingCommand = true;
}

void RPGBattleDialog::enemyStep() {
    if (mBattlePhase == ENEMY_ROUND_START) {
        // Beaten enemies are noticed here before their round is announced. With none created the
        // battle would count as won at once.
        if (isAllDead()) {
            mActorIndex = 0;
            mBattlePhase = BATTLE_WON;
            return;
        }
        showMessage(message(3));
        setMenuEnabled(false);
        // The announcement stays up for this wait, after which next() hands the turn to the first
        // enemy.
        run(createWaitAnimation());
        for (int n = 1; n <= static_cast<int>(mEnemies.size()); ++n) {
            Human::Human& enemy = mEnemies[n - 1];
            // Each persuaded enemy has 30 chances in 100 per round to come back to its side, and
            // one that does attacks in this same round.
            if (enemy.getState() == kPersuaded && Utility::random(100) <= 29) {
                enemy.setState(Human::STATE_NOT_IN_PLAY);
                setEnemyNameColor(n, false);
            }
        }
        mPreviousPhase = ENEMY_ROUND_START;
        mBattlePhase = WAITING;
        return;
    }
    if (mBattlePhase == ENEMY_ATTACK) {
        enemyAttack();
    }
}

// One call is the whole turn of the enemy at mActorIndex, which during this phase counts enemies
// and not party members.
void RPGBattleDialog::enemyAttack() {
    if (mActorIndex < 0 || mActorIndex >= static_cast<int>(mEnemies.size())) {
        mPreviousPhase = ENEMY_ATTACK;
        next();
        return;
    }
    Human::Human& enemy = mEnemies[mActorIndex];
    // Fallen and persuaded enemies lose their turn without a message or a wait; next() simply
    // moves on to the following one.
    if (enemy.getLife() < 1 || enemy.getState() == kPersuaded) {
        mPreviousPhase = ENEMY_ATTACK;
        next();
        return;
    }
    // The selector marks the attacker for now. partyStep puts it back on mTargetNumber when the
    // party's turn comes.
    setVisibleSelector(mActorIndex + 1);
    int damage = getDamage(&enemy, false);

    // Only members still standing can be hit, so the draw runs over their indices and not over the
    // whole party.
    std::vector<int> standing;
    for (size_t i = 0; i < mParty.size(); ++i) {
        if (mParty[i]->getLife() > 0) {
            standing.push_back(static_cast<int>(i));
        }
    }
    if (standing.empty()) {
        mPreviousPhase = ENEMY_ATTACK;
        next();
        return;
    }
    const int index =
        standing.size() == 1 ? standing[0] : standing[Utility::random(static_cast<int>(standing.size()))];
    Human::Human* target = mParty[index];
    const int panel = index + 1;

    bool dodged = false;
    // The avoid skill gives 10 chances in 100 to escape the blow. The message is still shown, with
    // a damage of 0.
    if (Skill::Skill* skill = skillOf(target);
        skill != nullptr && skill->getSkillTarget() == Skill::RPG_AVOID && Utility::random(100) <= 9) {
        dodged = true;
        damage = 0;
    }
    if (!dodged) {
        // The party bonus comes off first and executeDamage then applies the target's own defence
        // skill to the rest: 40 damage with a bonus of 25 becomes 30, and a skill of 50 halves
        // that to 15.
        if (mHasPartyDefenseUp) {
            const float d = static_cast<float>(damage);
            damage = static_cast<int>(d - d * (static_cast<float>(mPartyDefenseUpValue) / 100.0f));
        }
        executeDamage(target, damage);
        setStatusValue(RPG_STATUS_LIFE, panel, target->getLife());
        actionShakeStatusPanel(panel);
    }
    showMessage(Utility::format(message(4), target->getName(), damage));
    run(createWaitAnimation());
    mPreviousPhase = ENEMY_ATTACK;
    mBattlePhase = WAITING;

    // The battle depends on the first member alone: once he falls it is lost, even with companions
    // standing. A fallen companion only loses his panel.
    if (mParty[0]->getLife() > 0) {
        if (target->getLife() < 1) {
            hideStatusPanel(panel);
        }
        return;
    }
    defeat();
}

void RPGBattleDialog::defeat() {
    // enemyAttack has just started a wait, and without this stop it would call next() on a battle
    // that is over.
    stopActionByTag(kWaitTag);
    stopUpdates();
    if (Scene::MainScene* scene = mainScene()) {
        scene->executeGameOver(kGameOverEventID, false);
    }
    setVisible(false);
}

// Picks the phase that follows mPreviousPhase, so whoever calls it must have set that value for
// the turn just finished. mActorIndex is moved along with it.
void RPGBattleDialog::next() {
    // Tested before anything else, so the blow that fells the last enemy wins without the
    // remaining turns. Persuaded enemies with life left still count as standing.
    if (isAllDead()) {
        mActorIndex = 0;
        mBattlePhase = BATTLE_WON;
        return;
    }
    switch (mPreviousPhase) {
    case MEMBER_COMMAND:
    case MEMBER_COMMAND_SECOND:
        ++mActorIndex;
        // The numeric value of the phase is compared with the party size to tell whether the last
        // member has acted, so renumbering the enum changes when the enemy round starts.
        if (static_cast<int>(mParty.size()) == mPreviousPhase - 1) {
            mActorIndex = 0;
            mBattlePhase = ENEMY_ROUND_START;
        } else {
            mBattlePhase = static_cast<RPGBattlePhase>(mPreviousPhase + 1);
        }
        break;
    case MEMBER_COMMAND_THIRD:
        mActorIndex = 0;
        mBattlePhase = ENEMY_ROUND_START;
        break;
    case ENEMY_ROUND_START:
    case ENEMY_ATTACK:
        // Starting from -1 makes the increment below land on the first enemy. With three enemies
        // the index runs 0, 1, 2, and at 3 it returns to 0 and the party's round begins.
        if (mPreviousPhase == ENEMY_ROUND_START) {
            mActorIndex = -1;
        }
        ++mActorIndex;
        mBattlePhase = ENEMY_ATTACK;
        if (mActorIndex > static_cast<int>(mEnemies.size()) - 1) {
            mActorIndex = 0;
            mBattlePhase = PLAYER_ROUND_START;
        }
        break;
    default:
        break;
    }
}

bool RPGBattleDialog::isAllDead() const {
    for (const Human::Human& enemy : mEnemies) {
        if (enemy.getLife() >= 1) {
            return false;
        }
    }
    return true;
}

// Power 50, luck 30 and a draw of 2 give 50 + 3 + 2 = 55 for a plain blow. With magic and
// intellect 40 it is 50 + 60 + 6 + 2 = 118. An attack skill of value 20 then adds a fifth, making
// the plain 55 into 66. The fraction is dropped at the end.
int RPGBattleDialog::getDamage(const Human::Human* human, bool magic) {
    const int draw = Utility::random(5);
    const float power = static_cast<float>(human->getPower());
    const float luck = static_cast<float>(human->getLuck());
    float damage =
        magic ? power + 1.5f * static_cast<float>(human->getIntellect()) + luck / 5.0f : power + luck / 10.0f;
    damage += static_cast<float>(draw);
    if (Skill::Skill* skill = skillOf(human);
        skill != nullptr && skill->getSkillTarget() == Skill::RPG_BATTLE_ATK_UP) {
        damage += damage * (static_cast<float>(skill->getValue()) / 100.0f);
    }
    return static_cast<int>(damage);
}

// Applies the target's own defence skill before taking the life. The caller's damage is passed by
// value and keeps its figure.
void RPGBattleDialog::executeDamage(Human::Human* human, int damage) {
    if (Skill::Skill* skill = skillOf(human);
        skill != nullptr && skill->getSkillTarget() == Skill::RPG_BATTLE_DEF_UP) {
        const float d = static_cast<float>(damage);
        damage = static_cast<int>(d - d * (static_cast<float>(skill->getValue()) / 100.0f));
    }
    // A skill value above 100 would turn the damage negative, and the blow would then heal.
    if (damage < 0) {
        damage = 0;
    }
    human->addLife(-damage, false);
}

// Builds the pause that leads to next(). The caller has to run it, and has to set mPreviousPhase
// before it ends. The tag lets initDialog and defeat cancel it.
stage::Action* RPGBattleDialog::createWaitAnimation() {
    stage::Watch<RPGBattleDialog> self(this);
    stage::Action* wait = stage::Chain::create(
        {stage::Wait::create(isFast() ? kFastWaitSeconds : kWaitSeconds), stage::Invoke::create([self] {
             if (RPGBattleDialog* dialog = self.get()) {
                 dialog->next();
             }
         })});
    wait->setTag(kWaitTag);
    return wait;
}

// Carries out one command of the member whose turn it is. The damage and the message are settled
// at once, and the turn passes on only when the effect and its delay are over.
void RPGBattleDialog::executeAttack(RPGAttackType type) {
    if (!mWaitingCommand || mBattlePhase != WAITING || type < RPG_ATTACK_FIGHT ||
        type > RPG_ATTACK_PERSUADE) {
        return;
    }
    if (mActorIndex < 0 || mActorIndex >= static_cast<int>(mParty.size()) || mTargetNumber < 1 ||
        mTargetNumber > static_cast<int>(mEnemies.size())) {
        return;
    }
    // Cleared at once, so a second touch during the effect is refused by the test above.
    // mPreviousPhase still holds this member's phase, which next() needs later.
    mWaitingCommand = false;
    setMenuEnabled(false);
    Human::Human* actor = mParty[mActorIndex];
    const int number = mTargetNumber;
    Human::Human& target = mEnemies[number - 1];

    // One roll from 0 to 99 decides the command. Since the tests use >=, a chance of 20 succeeds
    // on 0 to 20, which is 21 times in 100.
    const int roll = Utility::random(100);
    int damage = getDamage(actor, false);
    bool ordinary = false;
    bool blink = true;
    Effect effect = EFFECT_MAGIC;
    switch (type) {
    case RPG_ATTACK_PERSUADE: {
        effect = EFFECT_PERSUASION;
        // Luck 40 and diplomacy 60 give (10 + 30) / 2 = 20. Each division drops its remainder.
        const int chance = ((actor->getLuck() / 4) + (actor->getDiplomacy() / 2)) / 2;
        if (chance >= roll) {
            target.setState(kPersuaded);
            setEnemyNameColor(number, true);
            showMessage(Utility::format(message(8), target.getName(), target.getName()));
        } else {
            // A failed persuasion costs the turn and leaves the enemy without the blink.
            blink = false;
            showMessage(Utility::format(message(9), target.getName(), target.getName()));
        }
        break;
    }
    case RPG_ATTACK_FIGHT: {
        const Human::Equip equip = actor->getEquipment();
        effect = (equip == 1 || equip == 2 || equip == 3) ? EFFECT_SLASH : EFFECT_MAGIC;
        // Half the luck is the chance of a special hit, which takes the damage as getDamage gave
        // it, without the party bonus or the target's defence skill. Otherwise the blow is an
        // ordinary one.
        if (actor->getLuck() / 2 >= roll) {
            target.addLife(-damage, false);
            showMessage(Utility::format(message(5), actor->getName(), target.getName(), damage));
        } else {
            ordinary = true;
        }
        break;
    }
    case RPG_ATTACK_CRITICAL:
        effect = EFFECT_SKILL;
        // Half the intellect is the chance that the skill works and strikes with magic damage.
        // When it fails, the plain damage drawn before the switch is used for an ordinary blow.
        if (actor->getIntellect() / 2 >= roll) {
            const int strike = getDamage(actor, true);
            target.addLife(-strike, false);
            showMessage(Utility::format(message(7), actor->getName(), target.getName(), strike));
            if (target.getLife() < 1) {
                hideFallenEnemy(number);
            }
        } else {
            ordinary = true;
        }
        break;
    }
    // Ordinary blows gain from the party's attack bonus, so 40 with a bonus of 25 becomes 50, and
    // then go through executeDamage for the target's defence.
    if (ordinary) {
        if (mHasPartyAttackUp) {
            const float d = static_cast<float>(damage);
            damage = static_cast<int>(d + d * (static_cast<float>(mPartyAttackUpValue) / 100.0f));
        }
        executeDamage(&target, damage);
        showMessage(Utility::format(message(4), target.getName(), damage));
    }
    playEffect(number, effect, blink);
}

// An attempt to escape uses up the command like an attack does. The party must not be empty, as
// both messages name its first member.
void RPGBattleDialog::executeAway() {
    if (!mWaitingCommand || mBattlePhase != WAITING || mParty.empty()) {
        return;
    }
    mWaitingCommand = false;
    setMenuEnabled(false);
    stage::Watch<RPGBattleDialog> self(this);
    stage::Action* after = nullptr;
    // Drawn from 0 to 99, this succeeds 51 times in 100. The phase is left at WAITING, so the
    // frame steps have nothing more to do.
    if (Utility::random(100) <= 50) {
        showMessage(Utility::format(message(10), mParty[0]->getName()));
        after = stage::Invoke::create([self] {
            RPGBattleDialog* dialog = self.get();
            if (dialog == nullptr) {
                return;
            }
            if (Scene::MainScene* scene = mainScene()) {
                scene->setVisibleHeader(true);
                scene->setVisibleFooter(true);
            }
            Util::HVSound::getInstance()->stopBackgroundMusic();
            Util::HVSound::getInstance()->playBackgroundMusic(BGM_MAIN, true);
            dialog->setVisible(false);
        });
    } else {
        showMessage(Utility::format(message(11), mParty[0]->getName()));
        // A failed escape skips the members who have not acted yet and goes straight to the enemy
        // round. mActorIndex needs no reset here, since next() restarts it when that round is
        // announced.
        after = stage::Invoke::create([self] {
            if (RPGBattleDialog* dialog = self.get()) {
                dialog->mBattlePhase = ENEMY_ROUND_START;
            }
        });
    }
    stage::Action* chain = stage::Chain::create({stage::Wait::create(kAwaySeconds), after});
    // It shares the tag of the other waits, so a new battle started by initDialog cancels it as
    // well.
    chain->setTag(kWaitTag);
    run(chain);
}

// Plays the effect over one enemy and makes sure that finishCommand follows; without that call the
// battle would stay in WAITING.
void RPGBattleDialog::playEffect(int enemyNumber, Effect effect, bool blink) {
    const bool fast = isFast();
    stage::Node* holder = getEnemyPanel(enemyNumber);
    // getEnemyPanel gives the "Image" node, and the effects hang in "AnimPanel" beside it, hence
    // the step up to the parent.
    stage::Node* animPanel =
        holder != nullptr && holder->parent() != nullptr ? holder->parent()->child("AnimPanel") : nullptr;
    stage::Node* node = animPanel != nullptr ? animPanel->childAt(effect) : nullptr;
    auto* timeline =
        node != nullptr ? dynamic_cast<stage::Timeline*>(node->actionByTag(kEffectTimelineTag)) : nullptr;

    stage::Watch<RPGBattleDialog> self(this);
    // Runs when the effect has ended, long after this method returned, so it captures values and a
    // watched pointer and looks the nodes up again.
    auto afterEffect = [self, enemyNumber, blink] {
        RPGBattleDialog* dialog = self.get();
        if (dialog == nullptr) {
            return;
        }
        const bool fastNow = isFast();
        stage::Action* delay = stage::Chain::create(
            {stage::Wait::create(fastNow ? kFastEffectDelaySeconds : kEffectDelaySeconds),
             stage::Invoke::create([self, enemyNumber] {
                 if (RPGBattleDialog* d = self.get()) {
                     d->finishCommand(enemyNumber);
                 }
             })});
        stage::Node* target = dialog->getEnemyPanel(enemyNumber);
        // Without an enemy node to run on, the delay runs on the dialog itself, so the turn still
        // ends.
        if (target == nullptr) {
            dialog->run(delay);
            return;
        }
        // The blink and the delay start together, so the blink does not lengthen the turn: it
        // takes 1 second, and the delay 1.7 seconds or, when fast, 1.
        target->run(blink ? stage::Together::create({stage::Flash::create(kBlinkSeconds, kBlinkTimes), delay})
                          : delay);
    };

    if (timeline == nullptr) {
        // No effect to play: the battle still goes on after the delay.
        afterEffect();
    } else {
        timeline->setSpeed(fast ? 2.0f : 1.0f);
        // Set before playing starts, so the end of the effect cannot be missed.
        timeline->setLastFrameCallback(afterEffect);
        animPanel->setVisible(true);
        node->setVisible(true);
        timeline->playFromFrame(0, false);
    }
    const char* sound = SE_MAGIC_ATTACK_HOLY1;
    if (effect == EFFECT_SLASH) {
        sound = SE_SWORD_SLASH1;
    } else if (effect == EFFECT_SKILL) {
        sound = SE_MAGIC_GRAVITY1;
    }
    Util::HVSound::getInstance()->playEffect(sound, false);
}

// A felled enemy is taken away only now, after the effect. The target has to move to a living
// enemy before next() opens another member's turn.
void RPGBattleDialog::finishCommand(int enemyNumber) {
    if (enemyNumber >= 1 && enemyNumber <= static_cast<int>(mEnemies.size()) &&
        mEnemies[enemyNumber - 1].getLife() < 1) {
        hideFallenEnemy(enemyNumber);
    }
    next();
}

// The lowest-numbered living enemy becomes the new target. When none is left the target stays as
// it is, and next() goes on to declare the win.
void RPGBattleDialog::hideFallenEnemy(int enemyNumber) {
    setVisibleEnemyPanel(enemyNumber, false);
    for (int n = 1; n <= static_cast<int>(mEnemies.size()); ++n) {
        if (mEnemies[n - 1].getLife() > 0) {
            mTargetNumber = n;
            setVisibleSelector(n);
            return;
        }
    }
}

void RPGBattleDialog::victory() {
    setVisible(false);
    // mBattlePhase stays at BATTLE_WON, so without this stop the next frame would grant the prize
    // again.
    stopUpdates();
    Scene::MainScene* scene = mainScene();
    DatabasePipe* registry = pipe();
    if (scene == nullptr || registry == nullptr) {
        return;
    }
    PlayerAttribute* attributes = scene->getPlayerAttr();
    Human::Human* self = attributes != nullptr ? attributes->getSelfHuman() : nullptr;
    GameEvent::GameEvent* event = registry->getGameEventDatabase()->getGameEventByID(kVictoryEventID);
    GameEvent::EventOptionParams params;
    if (event != nullptr) {
        event->initEvent();
        // The event's result is used as the id of the item won, which the message then presents.
        const int result = event->executeEvent(attributes, registry, self, nullptr,
                                               GameEvent::EventResultSelectType::NORMAL);
        params.items.push_back(registry->getItemDatabase()->getItemByID(result));
    }
    // Saved before the message opens, so keeping the prize does not depend on the player closing
    // it. onVictoryClosed saves again with the win counted.
    scene->save();
    if (!mParty.empty() && mParty[0]->getLife() > 0) {
        Util::HVSound::getInstance()->stopBackgroundMusic();
        Util::HVSound::getInstance()->playBackgroundMusic(BGM_MAIN, true);
        // With no event or no message dialog there is nothing to close, so the closing step is
        // called directly; otherwise the win would go uncounted and the header and footer would
        // not be shown again.
        if (event == nullptr || scene->getMessageDialog() == nullptr) {
            onVictoryClosed();
            return;
        }
        stage::Watch<RPGBattleDialog> watch(this);
        scene->getMessageDialog()->initDialog(event, params, [watch](GameEvent::EventResultSelectType) {
            if (RPGBattleDialog* dialog = watch.get()) {
                dialog->onVictoryClosed();
            }
        });
        scene->getMessageDialog()->setVisible(true);
        return;
    }
    scene->executeGameOver(kGameOverEventID, false);
    setVisible(false);
}

// Counts the win and gives the main screen back its header and footer.
void RPGBattleDialog::onVictoryClosed() {
    Scene::MainScene* scene = mainScene();
    if (scene == nullptr || scene->getPlayerAttr() == nullptr) {
        return;
    }
    PlayerAttribute* attributes = scene->getPlayerAttr();
    attributes->addCount(PlayerAttribute::RPG_BATTLE_WIN_COUNT);
    const int wins = attributes->getCount(PlayerAttribute::RPG_BATTLE_WIN_COUNT);
    // The count has already been raised, so the first win reads 1. Each achievement is tested at
    // its exact count, and its flag keeps it from being granted twice.
    if (wins == 1 && !Achievement::isFlag(Achievement::FIRST_RPG_WIN)) {
        scene->gettedAchievement(Achievement::FIRST_RPG_WIN);
    } else if (wins == 20 && !Achievement::isFlag(Achievement::RPG_WIN_20)) {
        scene->gettedAchievement(Achievement::RPG_WIN_20);
    } else if (wins == 60 && !Achievement::isFlag(Achievement::RPG_WIN_60)) {
        scene->gettedAchievement(Achievement::RPG_WIN_60);
    }
    scene->save();
    scene->updateHeader();
    scene->setVisibleFooter(true);
    scene->setVisibleHeader(true);
}

// Gathers the skills that serve the whole party, once per battle. A bonus found here lasts until
// the next initDialog, even if its holder falls.
void RPGBattleDialog::collectPartySkills() {
    mHasRoundHeal = false;
    mRoundHealValue = 0;
    mHasPartyAttackUp = false;
    mPartyAttackUpValue = 0;
    mHasPartyDefenseUp = false;
    mPartyDefenseUpValue = 0;
    for (Human::Human* member : mParty) {
        Skill::Skill* skill = skillOf(member);
        if (skill == nullptr || member->getLife() <= 0) {
            continue;
        }
        const int value = skill->getValue();
        switch (skill->getSkillTarget()) {
        case Skill::RPG_ALL_REPAIR:
            mHasRoundHeal = true;
            // Equal kinds do not add up: heals of 10 and 25 give 25. The attack and defence
            // bonuses follow the same rule.
            mRoundHealValue = value > mRoundHealValue ? value : mRoundHealValue;
            break;
        case Skill::RPG_ALL_ATK_UP:
            mHasPartyAttackUp = true;
            mPartyAttackUpValue = value > mPartyAttackUpValue ? value : mPartyAttackUpValue;
            break;
        case Skill::RPG_ALL_DEF_UP:
            mHasPartyDefenseUp = true;
            mPartyDefenseUpValue = value > mPartyDefenseUpValue ? value : mPartyDefenseUpValue;
            break;
        default:
            break;
        }
    }
}

// Shows panels again but hides none; a member without life only gets his number refreshed.
void RPGBattleDialog::refreshPartyLives() {
    for (size_t i = 0; i < mParty.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        setStatusValue(RPG_STATUS_LIFE, n, mParty[i]->getLife());
        if (mParty[i]->getLife() > 0) {
            setVisibleStatusPanel(n, true);
        }
    }
}

void RPGBattleDialog::hideStatusPanel(int n) {
    // The blink restores the visibility it began with, so it must end before the panel goes.
    if (stage::Node* panel = getStatusPanel(n)) {
        panel->stopActionByTag(kStatusBlinkTag);
    }
    setVisibleStatusPanel(n, false);
}

// Acts on the panel that holds the four command buttons, and the lower opacity shows that it is
// not the party's turn.
void RPGBattleDialog::setMenuEnabled(bool enabled) {
    if (auto* menu = dynamic_cast<stage::Control*>(getMenuPanel())) {
        menu->setEnabled(enabled);
        menu->setOpacity(enabled ? 255 : 150);
    }
}

void RPGBattleDialog::showMessage(const std::string& text) {
    WidgetUtility::setText(getMessageText(), text);
}

std::string RPGBattleDialog::message(int index) const {
    return Utility::itemAt(mMessageTexts, index);
}

// Leaving out green turns the white name magenta while the enemy is persuaded.
void RPGBattleDialog::setEnemyNameColor(int n, bool persuaded) {
    if (auto* name =
            dynamic_cast<stage::TextLabel*>(WidgetUtility::find(getEnemyInfoPanel(n), "EnemyNameText"))) {
        name->setTextColor(stage::Rgb{255, static_cast<uint8_t>(persuaded ? 0 : 255), 255});
    }
}

stage::Node* RPGBattleDialog::getMessageText() {
    return WidgetUtility::find(mRoot, "Panel/MessagePanel/Text");
}
stage::Node* RPGBattleDialog::getMenuPanel() {
    return WidgetUtility::find(mRoot, "Panel/MenuPanel");
}
stage::Node* RPGBattleDialog::getFightButton() {
    return WidgetUtility::find(getMenuPanel(), "FightButton");
}
stage::Node* RPGBattleDialog::getCriticalButton() {
    return WidgetUtility::find(getMenuPanel(), "CriticalButton");
}
stage::Node* RPGBattleDialog::getPersuadedButton() {
    return WidgetUtility::find(getMenuPanel(), "PersuadedButton");
}
stage::Node* RPGBattleDialog::getAwayButton() {
    return WidgetUtility::find(getMenuPanel(), "AwayButton");
}

stage::Node* RPGBattleDialog::getStatusPanel(int n) {
    return WidgetUtility::find(mRoot, "Panel/" + numbered("SelfStatusPanel", n));
}

stage::Node* RPGBattleDialog::getEnemyArea(int n) {
    return WidgetUtility::find(mRoot, "Panel/TargetPanel/" + numbered("Panel", n));
}

stage::Node* RPGBattleDialog::getEnemyPanel(int n) {
    return WidgetUtility::find(getEnemyArea(n), "Image");
}

stage::Node* RPGBattleDialog::getEnemyInfoPanel(int n) {
    return WidgetUtility::find(mRoot, "Panel/" + numbered("EnemyPanel", n));
}

// Hides every picture of the panel before showing one, so the enemy of the last battle does not
// show through. The pictures are found by name, "Image1" and up.
void RPGBattleDialog::changeEnemy(int n, int picture) {
    stage::Node* area = WidgetUtility::find(getEnemyPanel(n), "Panel");
    if (area == nullptr) {
        return;
    }
    for (stage::Node* child : area->children()) {
        child->setVisible(false);
    }
    WidgetUtility::setVisible(area->child(numbered("Image", picture)), true);
}

void RPGBattleDialog::setVisibleEnemyPanel(int n, bool visible) {
    WidgetUtility::setVisible(getEnemyArea(n), visible);
}

// Clearing all selectors first leaves at most one lit, whether it marks the party's target or the
// attacking enemy.
void RPGBattleDialog::setVisibleSelector(int n) {
    stage::Node* targets = WidgetUtility::find(mRoot, "Panel/TargetPanel");
    for (int k = 1; k <= kPanels; ++k) {
        WidgetUtility::setVisible(WidgetUtility::find(targets, numbered("Selector", k)), false);
    }
    WidgetUtility::setVisible(WidgetUtility::find(targets, numbered("Selector", n)), true);
}

void RPGBattleDialog::setVisibleStatusPanel(int n, bool visible) {
    WidgetUtility::setVisible(getStatusPanel(n), visible);
}

void RPGBattleDialog::setPlayerBaseInfo(int n, int face, int level, const std::string& name) {
    stage::Node* panel = getStatusPanel(n);
    if (panel == nullptr) {
        return;
    }
    WidgetUtility::setText(panel->child("NameText"), name);
    WidgetUtility::setText(panel->child("LvText"), Utility::format("%d", level));
    // The icon list has a fixed length and may hold nulls, so both are tested before the face is
    // set.
    if (n >= 1 && n <= static_cast<int>(mFaceIcons.size()) && mFaceIcons[n - 1] != nullptr) {
        mFaceIcons[n - 1]->setFace(face);
    }
}

// The type is used directly as an index, so the RPGStatusPanelType values have to keep the order
// attack, defense, life.
void RPGBattleDialog::setStatusValue(RPGStatusPanelType type, int n, int value) {
    static const char* const kTexts[] = {"AttackText", "DefenseText", "LifeText"};
    stage::Node* panel = getStatusPanel(n);
    if (panel == nullptr || type < RPG_STATUS_ATTACK || type > RPG_STATUS_LIFE) {
        return;
    }
    WidgetUtility::setText(panel->child(kTexts[type]), Utility::format("%d", value));
}

void RPGBattleDialog::actionShakeStatusPanel(int n) {
    stage::Node* panel = getStatusPanel(n);
    if (panel == nullptr) {
        return;
    }
    // A blink still running may have the panel hidden at this moment, and a new one started then
    // would take that as the state to restore.
    panel->stopActionByTag(kStatusBlinkTag);
    stage::Action* blink = stage::Flash::create(kBlinkSeconds, kBlinkTimes);
    blink->setTag(kStatusBlinkTag);
    panel->run(blink);
}

// Gives null when there is no human or no running scene to supply the database; callers treat null
// as having no skill.
Skill::Skill* RPGBattleDialog::skillOf(const Human::Human* human) const {
    DatabasePipe* registry = pipe();
    if (human == nullptr || registry == nullptr) {
        return nullptr;
    }
    return registry->getSkillDatabase()->getSkillByID(human->getSkill());
}

DatabasePipe* RPGBattleDialog::pipe() {
    Scene::SceneBase* scene = Utility::runningSceneBase();
    return scene != nullptr ? scene->getPipe() : nullptr;
}

// Off unless the setting has been stored.
bool RPGBattleDialog::isFast() {
    return stage::Settings::instance().getBool("FastRPGBattle", false);
}

} // namespace Holvaren::Qel::Dialog
