// The fights the shipped searches can bring a new officer, fought out: he must come through most of them,
// since a lost skirmish ends his life.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "dialog/RPGBattleDialog.h"
#include "model/human/Human.h"
#include "skirmish/fixtures/SkirmishStage.h"
#include "stage/system/Settings.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Test {
namespace {

// Life a new officer starts with, his values of the new game (rank 5 in each), and the least life a search
// fight may wait for.
constexpr int kNewLife = 500;
constexpr int kNewValue = 16;
constexpr int kGuard = 300;

struct Fight {
    int id;
    int rate;
    int level; // 0: the officer's own level
};

// The search fights of the shipped events whose life and power conditions a new officer meets.
std::vector<Fight> fightsForANewOfficer() {
    std::ifstream in(QEL_SOURCE_DIR "/res/Data/GameEvent.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    std::vector<Fight> fights;
    if (doc.HasParseError() || !doc.HasMember("root")) {
        ADD_FAILURE() << "the shipped events cannot be read";
        return fights;
    }
    for (const rapidjson::Value& e : doc["root"].GetArray()) {
        if (!e.HasMember("SubType") || (e["SubType"] != "NORMAL_SEARCH" && e["SubType"] != "ROBBER_SEARCH")) {
            continue;
        }
        int level = -1;
        for (const rapidjson::Value& group : e["Result"].GetArray()) {
            for (const rapidjson::Value& action : group.GetArray()) {
                if (action.HasMember("EffectType") && action["EffectType"] == "BATTLE") {
                    level = action.HasMember("Value") ? action["Value"].GetInt() : 0;
                }
            }
        }
        if (level < 0) {
            continue;
        }
        const int id = e["ID"].GetInt();
        int guard = 0;
        bool meets = true;
        for (const rapidjson::Value& c : e["Happen"].GetArray()) {
            if (!c.HasMember("Status")) {
                continue;
            }
            const int value = c["Value"].GetInt();
            if (c["Status"] == "HP_UPPER") {
                guard = value;
                meets &= kNewLife >= value;
            } else if (c["Status"] == "POWER_UPPER") {
                meets &= kNewValue >= value;
            }
        }
        EXPECT_GE(guard, kGuard) << "event " << id << ": a search fight starts below the guard's life";
        if (meets) {
            fights.push_back({id, e.HasMember("HappenRate") ? e["HappenRate"].GetInt() : 100, level});
        }
    }
    return fights;
}

class SearchFightOddsTest : public SkirmishStage {};

TEST_F(SearchFightOddsTest, ANewOfficerWinsMostFightsASearchCanBringHim) {
    const std::vector<Fight> fights = fightsForANewOfficer();
    ASSERT_FALSE(fights.empty());
    int total = 0;
    for (const Fight& f : fights) {
        total += f.rate;
    }
    driver.settings().setBool("FastRPGBattle", true);
    constexpr int kDraws = 1000;
    int won = 0;
    for (int draw = 0; draw < kDraws; ++draw) {
        // The fights in proportion to how often the searches draw them.
        int slot = draw * total / kDraws;
        const Fight* fight = &fights.front();
        for (const Fight& f : fights) {
            fight = &f;
            if (slot < f.rate) {
                break;
            }
            slot -= f.rate;
        }
        Human::Human* self = player();
        for (auto set : {&Human::Human::setPower, &Human::Human::setIntellect, &Human::Human::setDiplomacy,
                         &Human::Human::setEconomy, &Human::Human::setLuck}) {
            (self->*set)(kNewValue);
        }
        self->setSkill(0);
        self->setLife(kNewLife);
        driver.seed(draw + 1);
        int level = fight->level;
        if (level == 0) {
            level = Dialog::RPGBattleDialog::getRPGLevel(self) + Util::Utility::random(6) - 3;
        }
        start({kPlayer}, level);
        fightToTheEnd();
        won += self->getLife() > 0 ? 1 : 0;
        closeEventDialog();
    }
    EXPECT_GE(won * 100, 70 * kDraws) << won << " of " << kDraws << " fights won";
}

} // namespace
} // namespace Holvaren::Qel::Test
