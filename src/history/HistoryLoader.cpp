/*
 * Reads a play-history file into a record. Both public loads go through read, which fills local
 * objects first and touches the caller's record only after its last check has passed. The reads
 * follow the order HistoryWriter uses: magic, header values, entry count, entries, reserved block.
 * A header-only load stops after the header, so damage further on goes unnoticed there.
 */
#include "history/HistoryLoader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "history/History.h"
#include "history/HistoryEventCodec.h"
#include "util/BinaryReader.h"

namespace Holvaren::Qel::History {

namespace {

// Must match the block HistoryWriter appends; with a larger value here, its files would seem to
// end early and be refused.
constexpr int kReservedSize = 40;
// Copies everything but the entries, which lets a header-only load leave those alone. A new header
// value must be added here too, or it is read and then lost.
void copyHeader(const History& from, History* to) {
    to->setDataVersion(from.getDataVersion());
    to->setScore(from.getScore());
    to->setFaceID(from.getFaceID());
    to->setAge(from.getAge());
    to->setJob(from.getJob());
    to->setPower(from.getPower());
    to->setDiplomacy(from.getDiplomacy());
    to->setIntellect(from.getIntellect());
    to->setEconomy(from.getEconomy());
    to->setLuck(from.getLuck());
    to->setEquipment(from.getEquipment());
    to->setNationID(from.getNationID());
    to->setNationName(from.getNationName());
    to->setPlayerName(from.getPlayerName());
}

} // namespace

bool HistoryLoader::load(const std::string& path, History* record) {
    return read(path, record, true);
}

bool HistoryLoader::loadHeaderOnly(const std::string& path, History* record) {
    return read(path, record, false);
}

bool HistoryLoader::read(const std::string& path, History* record, bool withEntries) {
    if (record == nullptr) {
        return false;
    }
    Util::BinaryReader in;
    if (!in.load(path)) {
        return false;
    }
    uint8_t magic[3] = {0, 0, 0};
    in.readByteArray(magic, 3);
    if (in.isEOF() || magic[0] != 'Q' || magic[1] != 'H' || magic[2] != 'D') {
        return false;
    }

    History header;
    header.setDataVersion(in.readInt());
    header.setScore(in.readInt());
    header.setFaceID(in.readInt());
    header.setAge(in.readInt());
    header.setJob(in.readInt());
    header.setPower(in.readInt());
    header.setDiplomacy(in.readInt());
    header.setIntellect(in.readInt());
    header.setEconomy(in.readInt());
    header.setLuck(in.readInt());
    header.setEquipment(in.readInt());
    header.setNationID(in.readInt());
    header.setNationName(in.readString(true));
    header.setPlayerName(in.readString(true));
    // The end flag stays raised once a read has run past the end, so one test covers the whole
    // header.
    if (in.isEOF()) {
        return false;
    }

    std::vector<HistoryEvent> entries;
    if (withEntries) {
        const int32_t count = in.readInt();
        if (in.isEOF() || count < 0) {
            return false;
        }
        // The count comes from the file, so the reservation is capped by what the remaining bytes
        // could hold: a count of 1000000 with 440 bytes left reserves room for 10 entries.
        entries.reserve(static_cast<size_t>(
            std::min<int64_t>(count, in.getRemaining() / HistoryEventCodec::kSmallestEntry)));
        for (int32_t i = 0; i < count; ++i) {
            HistoryEvent entry = HistoryEventCodec::read(in);
            if (in.isEOF()) {
                return false;
            }
            entries.push_back(std::move(entry));
        }
        // The reserved block is skipped byte by byte: nothing is allocated for it.
        for (int i = 0; i < kReservedSize && !in.isEOF(); ++i) {
            in.readByte();
        }
        if (in.isEOF()) {
            return false;
        }
    }

    copyHeader(header, record);
    if (withEntries) {
        // The swap hands the entries over without copying; the record's former ones are freed with
        // the local vector.
        record->getHisotryContainer()->swap(entries);
    }
    return true;
}

} // namespace Holvaren::Qel::History
