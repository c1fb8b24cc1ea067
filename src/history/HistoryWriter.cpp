/*
 * Stores a record as a play-history file. write makes sure the history folder exists, then gives
 * AtomicFile a callback that lays out the record through writeRecord. The values follow one
 * another without tags, in the order HistoryLoader reads them, so a change to the layout here
 * needs the same change there.
 */
#include "history/HistoryWriter.h"

#include "history/History.h"
#include "history/HistoryEventCodec.h"
#include "stage/system/Files.h"
#include "stream/AtomicFile.h"
#include "util/BinaryWriter.h"

namespace Holvaren::Qel::History {

namespace {

constexpr int kReservedSize = 40;

void writeRecord(Util::BinaryWriter& out, const History& record) {
    const uint8_t magic[] = {'Q', 'H', 'D'};
    out.writeByteArray(magic, 3);
    out.writeInt(record.getDataVersion());
    out.writeInt(record.getScore());
    out.writeInt(record.getFaceID());
    out.writeInt(record.getAge());
    out.writeInt(record.getJob());
    out.writeInt(record.getPower());
    out.writeInt(record.getDiplomacy());
    out.writeInt(record.getIntellect());
    out.writeInt(record.getEconomy());
    out.writeInt(record.getLuck());
    out.writeInt(record.getEquipment());
    out.writeInt(record.getNationID());
    out.writeString(record.getNationName());
    out.writeString(record.getPlayerName());
    const auto* entries = record.getHisotryContainer();
    // The count goes ahead of the entries because no mark follows the last one.
    out.writeInt(static_cast<int32_t>(entries->size()));
    for (const HistoryEvent& entry : *entries) {
        HistoryEventCodec::write(out, entry);
    }
    const uint8_t reserved[kReservedSize] = {};
    out.writeByteArray(reserved, kReservedSize);
}

} // namespace

bool HistoryWriter::write(const std::string& path, const History* record) {
    if (record == nullptr || path.empty()) {
        return false;
    }
    const stage::Files& files = stage::Files::instance();
    const std::string folder = History::getSaveFilePath();
    // The folder made is the one from getSaveFilePath, not the parent of path, so path is expected
    // to lie in it.
    if (!files.directoryExists(folder)) {
        files.createDirectories(folder);
    }
    // A life is written once, so it is synced to storage before it takes its name.
    return Stream::AtomicFile::write(path, true, [record](Util::BinaryWriter& out) {
        writeRecord(out, *record);
        // Single writes are not tested in writeRecord; the writer's failure flag is asked once,
        // after the last of them.
        return !out.hasFailed();
    });
}

} // namespace Holvaren::Qel::History
