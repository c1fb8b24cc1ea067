/*
 * Lays a running game out as one stream of bytes. Both entry points lend a BinaryWriter to mWriter
 * for the length of one writeAll call, which runs the section writers in file order, and clear it
 * afterwards. SaveDataLoader reads the parts in the same order, so a change of order, field or
 * width has to be made on both sides. The section writers do not test single writes; that verdict
 * comes when the file or memory image is finished.
 */
#include "stream/SaveDataWriter.h"

#include "gameevent/GameEvent.h"
#include "history/HistoryEventCodec.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/faction/FactionDatabase.h"
#include "model/human/HumanDatabase.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/NationDatabase.h"
#include "model/war/WarDatabase.h"
#include "stage/system/Files.h"
#include "stream/AtomicFile.h"
#include "stream/RecordWriter.h"
#include "stream/SaveData.h"
#include "util/BinaryWriter.h"
#include "util/FieldBytes.h"

#include <limits>

namespace Holvaren::Qel::Stream {

namespace {

// Counts are stored as int32_t. A list of 2147483648 entries or more is stored as empty, since a
// plain cast could give a negative count. The callers write just as many entries as this returns,
// so count and content agree.
int32_t countOf(size_t size) {
    return size > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ? 0 : static_cast<int32_t>(size);
}

} // namespace

SaveDataWriter::SaveDataWriter() : mWriter(nullptr), mSync(true) {}

SaveDataWriter::~SaveDataWriter() = default;

bool SaveDataWriter::write(const std::string& path, PlayerAttribute* attribute, DatabasePipe* pipe) {
    if (attribute == nullptr || pipe == nullptr) {
        return false;
    }
    auto& files = stage::Files::instance();
    const std::string folder = SaveData::getSaveFilePath();
    // The save folder is made ready whatever the path says, because before the first save it may
    // not exist.
    if (!files.directoryExists(folder)) {
        files.createDirectories(folder);
    }
    const bool written = AtomicFile::write(path, mSync, [&](Util::BinaryWriter& out) {
        mWriter = &out;
        const bool ok = writeAll(attribute, pipe);
        // The writer is only lent for this call, so the pointer must not outlive it.
        mWriter = nullptr;
        return ok;
    });
    return written;
}

bool SaveDataWriter::writeToMemory(std::string* bytes, PlayerAttribute* attribute, DatabasePipe* pipe) {
    if (bytes == nullptr || attribute == nullptr || pipe == nullptr) {
        return false;
    }
    Util::BinaryWriter out;
    out.openMemory(bytes);
    mWriter = &out;
    const bool ok = writeAll(attribute, pipe);
    mWriter = nullptr;
    // finish stands on the left so that it runs even when a section has refused; with the operands
    // swapped it would be skipped.
    return out.finish(false) && ok;
}

bool SaveDataWriter::writeAll(PlayerAttribute* attribute, DatabasePipe* pipe) {
    // The chain stops at the first refusal. The header comes first and refuses before it writes
    // anything, so without a header the stream stays empty.
    const bool sections =
        writeSaveDataHeader(attribute->getSaveDataHeader()) &&
        writeNationContainer(pipe->getNationDatabase()) && writeHumanContainer(pipe->getHumanDatabase()) &&
        writeCastleContainer(pipe->getCastleDatabase()) &&
        writeCastlePathwayToSaveData(pipe->getCastlePathwayDatabase()) &&
        writeDiplomacy(pipe->getDiplomacyDatabase()) && writeCountry(pipe->getCountryDatabase()) &&
        writeFaction(pipe->getFactionDatabase()) && writeItem(pipe->getItemDatabase()) &&
        writeFlagMap(pipe->getGameEventDatabase()) && writeWar(pipe->getWarDatabase());
    if (!sections) {
        return false;
    }
    const auto* history = attribute->getHistoryEvent();
    // A missing history is stored as a count of 0, because the loader reads a count here in any
    // case.
    const int32_t count = history != nullptr ? countOf(history->size()) : 0;
    mWriter->writeInt(count);
    for (int32_t i = 0; i < count; ++i) {
        History::HistoryEventCodec::write(*mWriter, (*history)[static_cast<size_t>(i)]);
    }
    return true;
}

// Writes the fields in file order, which differs from their order in SaveData: the officer's id
// comes before the scenario id, and the quest clear count before the RPG battle counts. It refuses
// when no write is going on; the other section writers use mWriter untested and need an open
// write.
bool SaveDataWriter::writeSaveDataHeader(const SaveData* header) {
    if (header == nullptr || mWriter == nullptr) {
        return false;
    }
    using Util::FieldBytes::putByte;
    using Util::FieldBytes::putInt;
    Util::BinaryWriter& out = *mWriter;
    // The fixed fields between the texts are appended in groups, one room check each.
    uint8_t bytes[56];
    // The longest group sets the buffer size: 14 integers of 4 bytes after the head name make 56.
    // The first group takes 3 + 3 * 4 = 15 bytes, the second 12 and a notice 20. One more integer
    // in the longest group would run past the end unless the buffer grows with it.
    uint8_t* at = bytes;
    at = putByte(at, 'q');
    at = putByte(at, 'e');
    at = putByte(at, 'l');
    at = putInt(at, header->getDataVersion());
    at = putInt(at, header->getSelectHuman());
    at = putInt(at, header->getScenarioID());
    out.writeByteArray(bytes, static_cast<int32_t>(at - bytes));
    out.writeString(header->getScenarioName());
    // The last group has already been handed on, so the buffer is filled again from its start.
    at = bytes;
    at = putInt(at, header->getNowYear());
    at = putInt(at, header->getNowMonth());
    at = putInt(at, header->getTurnIndex());
    out.writeByteArray(bytes, static_cast<int32_t>(at - bytes));
    out.writeString(header->getCacheNationHeadName());
    at = bytes;
    at = putInt(at, header->getCacheCastleCount());
    at = putInt(at, header->getCacheMoney());
    at = putInt(at, header->getCacheFame());
    at = putInt(at, header->getJoinBattleCount());
    at = putInt(at, header->getTurnCount());
    at = putInt(at, header->getQuestRoutCount());
    at = putInt(at, header->getQuestClearCount());
    at = putInt(at, header->getRPGBattleWinCount());
    at = putInt(at, header->getRPGBattleRouteCount());
    at = putInt(at, header->getRebellionCount());
    at = putInt(at, header->getAttackPolicy());
    at = putInt(at, header->getReserveParam2());
    at = putInt(at, header->getReserveParam3());
    at = putInt(at, header->getReserveParam4());
    out.writeByteArray(bytes, static_cast<int32_t>(at - bytes));
    const auto* notices = header->getNotificationContainer();
    // The count goes ahead of the notices, as they have no end mark. Each one is five integers in
    // one group, then four texts.
    const int32_t count = countOf(notices->size());
    out.writeInt(count);
    for (int32_t i = 0; i < count; ++i) {
        const Notification& notice = (*notices)[static_cast<size_t>(i)];
        at = bytes;
        at = putInt(at, static_cast<int32_t>(notice.type));
        at = putInt(at, notice.param1);
        at = putInt(at, notice.param2);
        at = putInt(at, notice.param3);
        at = putInt(at, notice.param4);
        out.writeByteArray(bytes, static_cast<int32_t>(at - bytes));
        out.writeString(notice.text1);
        out.writeString(notice.text2);
        out.writeString(notice.text3);
        out.writeString(notice.text4);
    }
    static constexpr uint8_t kReserved[SAVE_RESERVED_SIZE] = {};
    // The length is written before the block, which takes 4 + 40 bytes together.
    out.writeInt(SAVE_RESERVED_SIZE);
    out.writeByteArray(kReserved, SAVE_RESERVED_SIZE);
    return true;
}

bool SaveDataWriter::writeNationContainer(const Nation::NationDatabase* database) {
    // The flag true is used for every section of a save, while ScenarioWriter passes false. The
    // loaders give loadWorldSections the same two values, so both sides have to agree on it.
    RecordWriter records(*mWriter, true);
    // With no database the call is still made, with a null list, so the section is not passed
    // over. The writers below do the same.
    records.writeSection(database != nullptr ? database->getContainer() : nullptr,
                         &RecordWriter::writeNation);
    return true;
}

bool SaveDataWriter::writeHumanContainer(const Human::HumanDatabase* database) {
    RecordWriter records(*mWriter, true);
    // getRecords returns a reference, so its address is taken to pass null for a missing database.
    records.writeSection(database != nullptr ? &database->getRecords() : nullptr, &RecordWriter::writeHuman);
    return true;
}

bool SaveDataWriter::writeCastleContainer(const Castle::CastleDatabase* database) {
    RecordWriter records(*mWriter, true);
    records.writeSection(database != nullptr ? database->getContainer() : nullptr,
                         &RecordWriter::writeCastle);
    return true;
}

bool SaveDataWriter::writeCastlePathwayToSaveData(const CastlePathway::CastlePathwayDatabase* database) {
    RecordWriter records(*mWriter, true);
    records.writeSection(database != nullptr ? database->getContainer() : nullptr,
                         &RecordWriter::writeCastlePathway);
    return true;
}

bool SaveDataWriter::writeDiplomacy(const Diplomacy::DiplomacyDatabase* database) {
    RecordWriter records(*mWriter, true);
    records.writeSection(database != nullptr ? database->getContainer() : nullptr,
                         &RecordWriter::writeDiplomacy);
    return true;
}

bool SaveDataWriter::writeCountry(const Country::CountryDatabase* database) {
    RecordWriter records(*mWriter, true);
    records.writeSection(database != nullptr ? database->getContainer() : nullptr,
                         &RecordWriter::writeCountry);
    return true;
}

bool SaveDataWriter::writeFaction(const Faction::FactionDatabase* database) {
    RecordWriter records(*mWriter, true);
    records.writeSection(database != nullptr ? database->getContainer() : nullptr,
                         &RecordWriter::writeFaction);
    return true;
}

bool SaveDataWriter::writeItem(const Item::ItemDatabase* database) {
    RecordWriter records(*mWriter, true);
    records.writeSection(database != nullptr ? database->getContainer() : nullptr, &RecordWriter::writeItem);
    return true;
}

bool SaveDataWriter::writeFlagMap(const GameEvent::GameEventDatabase* /*database*/) {
    // The map is ordered, so the flags are written in ascending id.
    const auto* flags = GameEvent::GameEvent::getFlagMap();
    const int32_t count = countOf(flags->size());
    mWriter->writeInt(count);
    int32_t written = 0;
    for (const auto& [flagID, value] : *flags) {
        // Ends the loop after count entries. If the map is too long for countOf, count is 0 and no
        // flag follows it.
        if (written++ == count) {
            break;
        }
        uint8_t bytes[5];
        // The inner call returns the position after the id, where the value goes. Flag 7 set to
        // true gives the four bytes of 7 and then a 1, five bytes in all.
        Util::FieldBytes::putByte(Util::FieldBytes::putInt(bytes, flagID), value ? 1 : 0);
        mWriter->writeByteArray(bytes, sizeof bytes);
    }
    return true;
}

// The wars stand after the flags, apart from the other record sections, and the loader reads them
// in a step of their own, loadWar.
bool SaveDataWriter::writeWar(const War::WarDatabase* database) {
    RecordWriter records(*mWriter, true);
    records.writeSection(database != nullptr ? database->getContainer() : nullptr, &RecordWriter::writeWar);
    return true;
}

} // namespace Holvaren::Qel::Stream
