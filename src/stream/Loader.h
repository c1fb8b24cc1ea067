#pragma once

#include "model/ModelForward.h"

#include <cstdint>
#include <memory>
#include <string>

#include "stream/Stream.h"
#include "util/BinaryReader.h"

namespace Holvaren::Qel::Stream {

// Base of the scenario and save loaders: holds the binary reader of the file being read (null otherwise).
class Loader : public Stream {
public:
    Loader();
    ~Loader();

    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // Fills the database from "res/Data/Skill.json". A file that cannot be read or parsed, or that has no
    // array "root", leaves the database unchanged and writes one debug line. Elements that are not objects
    // are skipped; a missing or mistyped key leaves that field at its default.
    void loadSkill(Skill::SkillDatabase* database);

    // Section readers of the scenario and save files, reading from the current reader. Each empties its
    // database first, then appends the records of its section; with `isSaveData` the fields that only a save
    // holds are read too. A section stops at the first read past the end of the file and drops the record
    // it was reading; nothing is reserved by a count read from the file.
    void loadScenario(Scenario::Scenario* scenario);
    void loadNation(Nation::NationDatabase* database, bool isSaveData);
    void loadHuman(Human::HumanDatabase* database, int32_t nowYear, bool isSaveData);
    void loadCastle(Castle::CastleDatabase* database, bool isSaveData);
    void loadCastlePathway(CastlePathway::CastlePathwayDatabase* database);
    void loadDiplomacy(Diplomacy::DiplomacyDatabase* database, bool isSaveData);
    void loadCountry(Country::CountryDatabase* database);
    void loadFaction(Faction::FactionDatabase* database);
    void loadItem(Item::ItemDatabase* database, bool isSaveData);
    // Reads nothing unless `isSaveData`: wars exist only in saves.
    void loadWar(War::WarDatabase* database, bool isSaveData);
    // The save header up to and including its reserved block; the notices are appended to the header's.
    void loadHeader(SaveData* header, bool isSaveData);
    // Sets each stored flag in the shared event-flag map; the database is not used.
    void loadFlagMap(GameEvent::GameEventDatabase* database);
    // Loads the whole file into the current reader; false (with no reader) when it cannot be read.
    bool openFile(const std::string& path);
    // The eight record sections that the scenario and save files share, in file order.
    void loadWorldSections(DatabasePipe* pipe, int32_t nowYear, bool isSaveData);
    // Empties the event flags, then reads the five event files (the first replaces, the others append) and
    // the skill file: the definitions both a new and a continued game read afresh.
    void loadDefinitions(DatabasePipe* pipe);

    // Reads one game-event file; the first file replaces the database's events, the others append.
    void loadGameEvent(GameEvent::GameEventDatabase* database, const std::string& path, bool append);

protected:
    Util::BinaryReader* getReader() const { return mReader.get(); }
    void setReader(std::unique_ptr<Util::BinaryReader> reader) { mReader = std::move(reader); }
    void releaseReader() { mReader.reset(); }

private:
    std::unique_ptr<Util::BinaryReader> mReader;
};

} // namespace Holvaren::Qel::Stream
