#pragma once

#include "turn/Turn.h"

namespace Holvaren::Qel::Turn {

// The turn of a computer officer: a fixed script by his post, each step a command that decides and commits
// by its own computer rule, all within initTurn. Nothing is shown or saved; afterwards he recovers life.
class ComTurn : public Turn {
public:
    static constexpr int LIFE_RECOVERY = 350;

    static ComTurn* create();

    void initTurn(Human::Human* human) override;

    // Post scripts, and the command steps they call: a step gives the command's error code, or the result
    // of its computer rule.
    virtual int executeNormalPost();
    virtual int executeGuardianPost();
    virtual int executeStatusUpCommand();
    virtual int executeMilCommander();
    virtual int executeGovCommander();
    virtual int executeGovMinister();
    virtual int executeMilMinister();
    virtual int executeDipMinister();
    virtual int executeNationMaster();
    virtual int changeTax();
    virtual int appointmentHuman();
    virtual int executeDurabilityUp();
    virtual int executeBuild();
    virtual int changeGuardian();
    virtual int changeCommander();
    virtual int changeMinister();
    virtual int executeDefensePlan();
    virtual int executePolicyPlan();
    virtual int executeTrade();
    virtual int executeAttackAdvise();
    virtual int executeDiplomacy();
    virtual int executeBuildAdvise();
    virtual int executeAttackOrder();
    virtual int executeAlianceOrder();
    virtual int executeMove();
    // 0 to 4: what the officer's castle should build, from its money and soldiers per officer.
    virtual int getGovernmentPriority();

    // The training type the officer would choose now (draws as the training step does).
    int choiceStatusUpType();
    // The tax rate that decides whether the tax step runs.
    static int ruleTaxRate(int economy, int castleMoney);

protected:
    ComTurn() = default;
};

} // namespace Holvaren::Qel::Turn
