// The play-history loader on hostile files. A refused file must leave the record as it was; an accepted one
// must survive a write and a second load unchanged, and its header must read the same alone.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "history/History.h"
#include "history/HistoryEvent.h"
#include "history/HistoryLoader.h"
#include "history/HistoryWriter.h"

namespace {

using Holvaren::Qel::History::History;
using Holvaren::Qel::History::HistoryEvent;

// Compares field by field, so a field added to HistoryEvent must be added here too, or its loss in
// a write and reload goes unnoticed.
bool sameEntry(const HistoryEvent& a, const HistoryEvent& b) {
    return a.year == b.year && a.month == b.month && a.type == b.type && a.param1 == b.param1 &&
           a.param2 == b.param2 && a.param3 == b.param3 && a.param4 == b.param4 && a.text1 == b.text1 &&
           a.text2 == b.text2 && a.text3 == b.text3 && a.text4 == b.text4;
}

// Leaves the entries out, so that a record filled by loadHeaderOnly() can be compared with a fully
// loaded one.
bool sameHeader(const History& a, const History& b) {
    return a.getDataVersion() == b.getDataVersion() && a.getScore() == b.getScore() &&
           a.getFaceID() == b.getFaceID() && a.getAge() == b.getAge() && a.getJob() == b.getJob() &&
           a.getPower() == b.getPower() && a.getDiplomacy() == b.getDiplomacy() &&
           a.getIntellect() == b.getIntellect() && a.getEconomy() == b.getEconomy() &&
           a.getLuck() == b.getLuck() && a.getEquipment() == b.getEquipment() &&
           a.getNationID() == b.getNationID() && a.getNationName() == b.getNationName() &&
           a.getPlayerName() == b.getPlayerName();
}

bool same(const History& a, const History& b) {
    const auto& x = *a.getHisotryContainer();
    const auto& y = *b.getHisotryContainer();
    // The sizes must match before the loop, which indexes y by the length of x.
    if (!sameHeader(a, b) || x.size() != y.size()) {
        return false;
    }
    for (size_t i = 0; i < x.size(); ++i) {
        if (!sameEntry(x[i], y[i])) {
            return false;
        }
    }
    return true;
}

// A record that no file leaves behind by chance.
History sentinel() {
    History record;
    record.setScore(-77);
    record.setPlayerName("sentinel");
    HistoryEvent entry;
    entry.type = "MESSAGE";
    entry.text1 = "kept";
    // Exactly one entry: the header check in LLVMFuzzerTestOneInput counts on this size.
    record.addHisotryData(entry);
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QelFuzz::Input input;
    const std::string path = QelFuzz::writeSandboxFile("home/History/history1.qhd", data, size);

    Holvaren::Qel::History::HistoryLoader loader;
    // Starting from known content makes any change by a refused load visible; a fresh sentinel()
    // is equal to it and serves as the reference.
    History loaded = sentinel();
    const bool ok = loader.load(path, &loaded);
    History header = sentinel();
    const bool headerOk = loader.loadHeaderOnly(path, &header);
    if (!ok) {
        if (!same(loaded, sentinel())) {
            QelFuzz::fail("a refused history file changed the record");
        }
        // A header may read well although the whole file is refused, so headerOk alone is no
        // failure here. Only a refused header has to leave its record alone.
        if (!headerOk && !same(header, sentinel())) {
            QelFuzz::fail("a refused history header changed the record");
        }
        return 0;
    }
    // The header record began with the sentinel's single entry, so a size of 1 shows that none
    // were added or dropped. If the whole file holds five entries, loaded has those while header
    // still has one.
    if (!headerOk || !sameHeader(header, loaded) || header.getHisotryContainer()->size() != 1) {
        QelFuzz::fail("the header read alone differs from the whole file's, or touched the entries");
    }
    // A second name keeps the writer's output apart from the input file, in the folder
    // writeSandboxFile() has already made.
    const std::string copy = QelFuzz::sandboxRoot() + "/home/History/history2.qhd";
    if (!Holvaren::Qel::History::HistoryWriter().write(copy, &loaded)) {
        QelFuzz::fail("an accepted history could not be written again");
    }
    // Begins as a default record, so whatever matches loaded beyond the defaults must have come
    // from the copy.
    History reread;
    if (!loader.load(copy, &reread) || !same(reread, loaded)) {
        QelFuzz::fail("a history written and read back differs");
    }
    return 0;
}
