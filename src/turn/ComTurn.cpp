/*
 * Plays the turn of an officer who is run by the computer. initTurn picks one routine by the
 * officer's post, and the routine issues its commands in a fixed order, through runCommand or, for
 * tax and building, with a command set up by hand because values are chosen for it first. The
 * steps act on mHuman. A step returns 0 or the command's error code, and a routine hands on only
 * the code of its last step, so a refused command does not stop those after it.
 */
#include "turn/ComTurn.h"

#include "command/Aliance.h"
#include "command/AppointmentAndDismissal.h"
#include "command/AttackAdvise.h"
#include "command/AttackOrder.h"
#include "command/Build.h"
#include "command/BuildAdvise.h"
#include "command/ChangeMaster.h"
#include "command/ChangeTax.h"
#include "command/CommanderPlan.h"
#include "command/Diplomacy.h"
#include "command/DurabilityUp.h"
#include "command/Move.h"
#include "command/StatusUp.h"
#include "command/Trade.h"
#include "model/DatabasePipe.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "shell/MainScene.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Turn {

namespace {

// The values are cast to Command::StatusUpType as they are, so they have to match the numbers of
// that type.
enum StatusUpChoice : int { TRAIN_POWER = 50000, TRAIN_INTELLECT = 50001, TRAIN_DIPLOMACY = 50002 };

// The common step: the command for the officer, its cost check, then its computer rule.
template <class C>
int runCommand(C* command, Human::Human* human) {
    // A command that could not be created counts as nothing to do. The result 0 therefore does not
    // prove that a command ran.
    if (command == nullptr) {
        return 0;
    }
    // The officer has to be set before getError, which checks the command for that officer. On an
    // error executeAI is not reached.
    command->setHuman(human);
    const int error = command->getError();
    if (error != 0) {
        return error;
    }
    command->executeAI();
    return 0;
}

// Null when no main scene is running, when it has no pipe, when there is no officer, or when the
// officer masters no castle. A result other than null thus also proves that the scene and its pipe
// exist.
Castle::Castle* masteredCastle(const Human::Human* human) {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr || human == nullptr) {
        return nullptr;
    }
    return scene->getPipe()->getCastleDatabase()->getCastleByMasterID(human->getHumanID());
}

} // namespace

ComTurn* ComTurn::create() {
    auto* turn = new (std::nothrow) ComTurn();
    if (turn == nullptr) {
        return nullptr;
    }
    if (turn->init()) {
        // From here the release pool owns the object, so a caller that wants to keep it has to
        // retain it. If init fails, it is deleted at once.
        turn->autorelease();
        return turn;
    }
    delete turn;
    return nullptr;
}

void ComTurn::initTurn(Human::Human* human) {
    // The base call comes first, even for a null officer, because the routines below read mHuman
    // and not the parameter.
    Turn::initTurn(human);
    if (human == nullptr) {
        return;
    }
    if (Scene::MainScene* scene = Util::Utility::runningMainScene()) {
        scene->setLockStateUI(false);
    }
    // The post is read once, so a command that changes it does not start a second routine in the
    // same turn.
    switch (human->getPost()) {
    case Human::NONE:
    case Human::NORMAL:
        executeNormalPost();
        break;
    case Human::GUARDIAN:
        executeGuardianPost();
        break;
    case Human::GOV_COMMANDER:
        executeGovCommander();
        break;
    case Human::MIL_COMMANDER:
        executeMilCommander();
        break;
    case Human::GOV_MINISTER:
        executeGovMinister();
        break;
    case Human::MIL_MINISTER:
        executeMilMinister();
        break;
    case Human::DIPLO_MINISTER:
        executeDipMinister();
        break;
    case Human::MASTER:
        executeNationMaster();
        break;
    default:
        break;
    }
    // Added after the commands, so their cost checks in this turn run without it. An officer whose
    // post has no routine gets it too.
    human->addLife(LIFE_RECOVERY, false);
}

int ComTurn::executeNormalPost() {
    // An even draw between training and moving; the officer does one of them, not both.
    if (Util::Utility::random(2) == 0) {
        return executeStatusUpCommand();
    }
    return executeMove();
}

int ComTurn::executeGuardianPost() {
    appointmentHuman();
    changeTax();
    executeDurabilityUp();
    executeMove();
    // Building comes last, so getGovernmentPriority judges the castle's money as the earlier steps
    // have left it.
    return executeBuild();
}

int ComTurn::executeGovCommander() {
    appointmentHuman();
    changeGuardian();
    executeMove();
    // The two commander routines differ only in this last step: a policy plan here, a defense plan
    // for the military commander.
    return executePolicyPlan();
}

int ComTurn::executeMilCommander() {
    appointmentHuman();
    changeGuardian();
    executeMove();
    return executeDefensePlan();
}

int ComTurn::executeGovMinister() {
    appointmentHuman();
    executeTrade();
    executeMove();
    return changeCommander();
}

int ComTurn::executeMilMinister() {
    appointmentHuman();
    executeAttackAdvise();
    executeMove();
    return changeCommander();
}

int ComTurn::executeDipMinister() {
    appointmentHuman();
    // One turn in six goes to diplomacy, the other five to training.
    if (Util::Utility::random(6) == 0) {
        executeDiplomacy();
    } else {
        executeStatusUpCommand();
    }
    executeMove();
    return changeCommander();
}

int ComTurn::executeNationMaster() {
    appointmentHuman();
    executeAttackOrder();
    executeMove();
    return changeMinister();
}

// Picks the training for the officer's best value, and needs mHuman to be set.
int ComTurn::choiceStatusUpType() {
    const Human::Human* human = mHuman;
    int best = human->getPower();
    int kind = 0;
    const int values[] = {human->getIntellect(), human->getDiplomacy(), human->getEconomy()};
    for (int i = 0; i < 3; ++i) {
        // Only a higher value replaces the best, so a tie goes to the earlier one in the order
        // power, intellect, diplomacy, economy. Power 60, intellect 75, diplomacy 75 and economy
        // 40 give kind 1, training of intellect.
        if (values[i] > best) {
            best = values[i];
            kind = i + 1;
        }
    }
    // Once the best value has reached 100, its own training is no longer preferred and one of the
    // three kinds is drawn evenly.
    if (best >= 100) {
        const int draw = Util::Utility::random(3);
        return draw == 0 ? TRAIN_POWER : draw == 1 ? TRAIN_DIPLOMACY : TRAIN_INTELLECT;
    }
    switch (kind) {
    case 0:
        return TRAIN_POWER;
    case 1:
        return TRAIN_INTELLECT;
    case 2:
        return TRAIN_DIPLOMACY;
    default:
        // Economy was the best value. None of the three kinds trains it, so diplomacy or intellect
        // is drawn.
        return Util::Utility::random(2) == 0 ? TRAIN_DIPLOMACY : TRAIN_INTELLECT;
    }
}

int ComTurn::executeStatusUpCommand() {
    const int type = choiceStatusUpType();
    return runCommand(Command::StatusUp::create(static_cast<Command::StatusUpType>(type)), mHuman);
}

int ComTurn::ruleTaxRate(int economy, int castleMoney) {
    // The better the economy value, the lower the rate. The bounds are exclusive: 80 still gives
    // 50, and 81 gives 30.
    int rate = economy > 80 ? 30 : economy > 50 ? 50 : economy > 20 ? 70 : economy > 0 ? 90 : 0;
    if (castleMoney <= 1999) {
        rate += 5;
    }
    // Adds to the step above, so a castle with 999 or less gets 10 in all. Economy 60 with money
    // 1500 gives 50 + 5 = 55; economy 15 with money 800 gives 90 + 5 + 5 = 100.
    if (castleMoney <= 999) {
        rate += 5;
    }
    return rate > 100 ? 100 : rate;
}

int ComTurn::changeTax() {
    Command::ChangeTax* command = Command::ChangeTax::create();
    if (command == nullptr) {
        return 0;
    }
    command->setHuman(mHuman);
    const int error = command->getError();
    if (error != 0) {
        return error;
    }
    Castle::Castle* castle = masteredCastle(mHuman);
    if (castle == nullptr) {
        return 0;
    }
    // mHuman can be used untested here, because masteredCastle returns null for a null officer.
    const int rate = ruleTaxRate(mHuman->getEconomy(), castle->getMoney());
    // When the rate already fits, the command is not carried out.
    if (castle->getTaxRate() == rate) {
        return 0;
    }
    // The rule gives 0 to 100, so the cast loses nothing. The castle has its new rate before
    // executeAI runs.
    castle->setTaxRate(static_cast<uint8_t>(rate));
    command->executeAI();
    return 0;
}

// The seven routines for officers with a post start with this step; executeNormalPost leaves it
// out.
int ComTurn::appointmentHuman() {
    return runCommand(
        Command::AppointmentAndDismissal::create(Command::AppointmentAndDismissalType::APPOINTMENT), mHuman);
}

int ComTurn::executeDurabilityUp() {
    return runCommand(Command::DurabilityUp::create(), mHuman);
}

int ComTurn::executeBuild() {
    Command::Build* command = Command::Build::create();
    if (command == nullptr) {
        return 0;
    }
    command->setHuman(mHuman);
    const int error = command->getError();
    if (error != 0) {
        return error;
    }
    static constexpr int kTowns[5][2] = {{1, 1}, {2, 2}, {3, 3}, {3, 4}, {4, 2}};
    const int priority = getGovernmentPriority();
    // Priorities 0 to 3 pick their own row and any other number the last, so the index stays
    // inside the table. Priority 3 gives the towns 3 and 4.
    const int row = priority >= 0 && priority <= 3 ? priority : 4;
    command->setTown1(kTowns[row][0]);
    command->setTown2(kTowns[row][1]);
    command->executeAI();
    return 0;
}

// Replacement goes down one level at a time: commanders change castle masters, ministers change
// commanders, and the master changes ministers.
int ComTurn::changeGuardian() {
    return runCommand(Command::ChangeMaster::create(Command::ChangeMasterType::CASTLE_MASTER), mHuman);
}

int ComTurn::changeCommander() {
    return runCommand(Command::ChangeMaster::create(Command::ChangeMasterType::COMMANDER), mHuman);
}

int ComTurn::changeMinister() {
    return runCommand(Command::ChangeMaster::create(Command::ChangeMasterType::MINISTER), mHuman);
}

int ComTurn::executeDefensePlan() {
    return runCommand(Command::CommanderPlan::create(Command::CommanderPlanType::DEFENSE), mHuman);
}

int ComTurn::executePolicyPlan() {
    return runCommand(Command::CommanderPlan::create(Command::CommanderPlanType::POLICY), mHuman);
}

int ComTurn::executeTrade() {
    return runCommand(Command::Trade::create(), mHuman);
}

int ComTurn::executeAttackAdvise() {
    return runCommand(Command::AttackAdvise::create(), mHuman);
}

int ComTurn::executeDiplomacy() {
    return runCommand(Command::Diplomacy::create(), mHuman);
}

int ComTurn::executeBuildAdvise() {
    return runCommand(Command::BuildAdvise::create(), mHuman);
}

int ComTurn::executeAttackOrder() {
    return runCommand(Command::AttackOrder::create(), mHuman);
}

int ComTurn::executeAlianceOrder() {
    return runCommand(Command::Aliance::create(), mHuman);
}

int ComTurn::executeMove() {
    return runCommand(Command::Move::create(), mHuman);
}

// Returns a row for executeBuild from the castle's money and its soldiers per officer. The tests
// run in order and the first that fits wins, so money of 9999 or less gives 0 however few the
// soldiers are.
int ComTurn::getGovernmentPriority() {
    Castle::Castle* castle = masteredCastle(mHuman);
    if (castle == nullptr) {
        return 4;
    }
    // The scene needs no test, since masteredCastle found a castle through it.
    DatabasePipe* pipe = Util::Utility::runningMainScene()->getPipe();
    const int soldiers = pipe->getHumanDatabase()->getCountMilitaryPowerByCastleID(castle->getCastleID());
    const int count = Human::HumanUtil::getCountByCastleID(pipe, castle->getCastleID());
    // No officer counted there: no soldiers per officer either.
    const int average =
        count != 0 ? static_cast<int>(static_cast<float>(soldiers) / static_cast<float>(count)) : 0;
    if (castle->getMoney() <= 9999) {
        return 0;
    }
    // The average is cut to a whole number: 590 soldiers for 20 officers are 29.5, taken as 29,
    // which gives 2. A castle with no officer counted has the average 0 and ends here too.
    if (average < 30) {
        return 2;
    }
    if (castle->getMoney() <= 30000) {
        return 1;
    }
    // Reached only with more than 30000 money and an average of at least 30. With 40000 money, an
    // average of 59 gives 3 and one of 60 gives 4.
    if (average < 60) {
        return 3;
    }
    return 4;
}

} // namespace Holvaren::Qel::Turn
