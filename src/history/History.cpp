/*
 * Works out what a play-history record shows and where it is stored: the file path, a rank from
 * the five status values and the text of an entry. The path functions and getMessage are static
 * and need no record; only getStatusRank reads one. getMessage takes its wording from child nodes
 * through userDataOf and picks each description by its position in a list.
 */
#include "history/History.h"

#include <vector>

#include "stage/scene/Node.h"
#include "stage/system/Files.h"
#include "util/Utility.h"

namespace Holvaren::Qel::History {

namespace {

std::string userDataOf(stage::Node* values, const char* name) {
    const stage::Node* node = values != nullptr ? values->child(name) : nullptr;
    return node != nullptr ? node->getUserData() : std::string();
}

} // namespace

std::string History::getSaveFilePath() {
    return stage::Files::instance().writablePath() + "History" + "/";
}

std::string History::getSaveFullFileName(int n) {
    return stage::Files::instance().fullPath(getSaveFilePath() +
                                             Util::Utility::format("history%d.%s", n, "qhd"));
}

Human::HumanStatusRank History::getStatusRank() const {
    // Widening the first operand makes the whole sum run in 64 bits, so large values cannot
    // overflow it.
    const int64_t sum = int64_t(mPower) + mDiplomacy + mIntellect + mEconomy + mLuck;
    // The division drops the fraction and the bounds below are exclusive: a sum of 454 gives 90
    // and rank 5, while 455 gives 91 and rank 6.
    const int64_t mean = sum / 5;
    int rank = 0;
    if (mean > 90) {
        rank = 6;
    } else if (mean > 80) {
        rank = 5;
    } else if (mean > 60) {
        rank = 4;
    } else if (mean > 40) {
        rank = 3;
    } else if (mean > 30) {
        rank = 2;
    } else if (mean > 15) {
        rank = 1;
    }
    return static_cast<Human::HumanStatusRank>(rank);
}

std::string History::getMessage(const HistoryEvent& entry, stage::Node* values) {
    const std::string dateLine =
        Util::Utility::format(userDataOf(values, "AgeTemplate"), entry.year, entry.month);
    std::vector<std::string> descriptions;
    // Positions 0 to 3 belong to the vassal, war, battle won and battle lost entries; a comma
    // inside one text would shift those after it.
    Util::Utility::split(&descriptions, userDataOf(values, "HistoryDescription"), ",");
    const auto line = [&](int index) {
        return dateLine + "\n  " + Util::Utility::itemAt(descriptions, index);
    };

    if (entry.type == "GET_VASSAL") {
        return dateLine + "\n  " + Util::Utility::format(Util::Utility::itemAt(descriptions, 0), entry.text1);
    }
    if (entry.type == "JOIN_WAR") {
        return line(1);
    }
    if (entry.type == "RPGBATTLE_WIN") {
        return line(2);
    }
    if (entry.type == "RPGBATTLE_LOSE") {
        return line(3);
    }
    // A message stands alone, without the date line.
    if (entry.type == "MESSAGE") {
        return entry.text1;
    }
    return "";
}

} // namespace Holvaren::Qel::History
