#pragma once

#include "model/ModelForward.h"

#include "stream/Stream.h"

#include <string>

namespace Holvaren::Util {
class BinaryWriter;
} // namespace Holvaren::Util

namespace Holvaren::Qel::Stream {

// Writes the automatic save file: the player's header, every record section of the registry, the event
// flags, the wars and the play-history entries.
//
// A save is a player's life's work, so it is never written in place: the bytes go to a temporary file in
// the same folder, every write, the flush, the sync and the close are checked, and only then is the file
// renamed over the previous save. On any failure the previous save stays as it was and `write` is false.
class SaveDataWriter : public Stream {
public:
    SaveDataWriter();
    ~SaveDataWriter();
    SaveDataWriter(const SaveDataWriter&) = delete;
    SaveDataWriter& operator=(const SaveDataWriter&) = delete;

    bool write(const std::string& path, PlayerAttribute* attribute, DatabasePipe* pipe);
    // The bytes `write` would store, built in memory with no file or folder touched (false, as `write`,
    // when a section refuses).
    bool writeToMemory(std::string* bytes, PlayerAttribute* attribute, DatabasePipe* pipe);

    // Whether a save is synced to the storage before it replaces the previous one (on by default).
    void setSync(bool sync) { mSync = sync; }

    // Section writers, each writing its part to the open file; only the header writer can refuse (no header).
    bool writeSaveDataHeader(const SaveData* header);
    bool writeNationContainer(const Nation::NationDatabase* database);
    bool writeHumanContainer(const Human::HumanDatabase* database);
    bool writeCastleContainer(const Castle::CastleDatabase* database);
    bool writeCastlePathwayToSaveData(const CastlePathway::CastlePathwayDatabase* database);
    bool writeDiplomacy(const Diplomacy::DiplomacyDatabase* database);
    bool writeCountry(const Country::CountryDatabase* database);
    bool writeFaction(const Faction::FactionDatabase* database);
    bool writeItem(const Item::ItemDatabase* database);
    // The flags are shared by all events; the database is not read.
    bool writeFlagMap(const GameEvent::GameEventDatabase* database);
    bool writeWar(const War::WarDatabase* database);

    // Bytes of the reserved block after the notices.
    static constexpr int SAVE_RESERVED_SIZE = 40;

private:
    bool writeAll(PlayerAttribute* attribute, DatabasePipe* pipe);

    // The open temporary file (or memory image), only during a write.
    Util::BinaryWriter* mWriter;
    bool mSync;
};

} // namespace Holvaren::Qel::Stream
