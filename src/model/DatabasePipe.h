#pragma once

#include "model/ModelForward.h"
#include "stage/scene/Node.h"

#include <string>

namespace Holvaren::Qel {

// The registry node "DatabasePipe": owns one database of each kind and the loaded scenario record. Everything
// else reaches the world through it.
class DatabasePipe : public stage::Node {
public:
    // Null when the node cannot be initialised; otherwise autoreleased.
    static DatabasePipe* create();

    DatabasePipe();
    ~DatabasePipe() override;

    DatabasePipe(const DatabasePipe&) = delete;
    DatabasePipe& operator=(const DatabasePipe&) = delete;

    // Names the node "DatabasePipe".
    bool init() override;

    // Fills the registry from a scenario file (with its event and skill files). On success the new scenario
    // record replaces the previous one; false when the file cannot be read, and then nothing has changed.
    bool load(const std::string& path);

    // Null until a scenario has been loaded (and after a continued game).
    virtual Scenario::Scenario* getScenario() const;
    virtual Castle::CastleDatabase* getCastleDatabase() const;
    virtual CastlePathway::CastlePathwayDatabase* getCastlePathwayDatabase() const;
    virtual Country::CountryDatabase* getCountryDatabase() const;
    virtual Diplomacy::DiplomacyDatabase* getDiplomacyDatabase() const;
    virtual Faction::FactionDatabase* getFactionDatabase() const;
    virtual Human::HumanDatabase* getHumanDatabase() const;
    virtual Nation::NationDatabase* getNationDatabase() const;
    virtual War::WarDatabase* getWarDatabase() const;
    virtual Item::ItemDatabase* getItemDatabase() const;
    virtual GameEvent::GameEventDatabase* getGameEventDatabase() const;
    virtual Skill::SkillDatabase* getSkillDatabase() const;
    virtual Stream::SaveDataWriter* getSaveDataWriter() const;

private:
    Scenario::Scenario* mScenario;
    Castle::CastleDatabase* mCastleDatabase;
    CastlePathway::CastlePathwayDatabase* mCastlePathwayDatabase;
    Country::CountryDatabase* mCountryDatabase;
    Diplomacy::DiplomacyDatabase* mDiplomacyDatabase;
    Faction::FactionDatabase* mFactionDatabase;
    Human::HumanDatabase* mHumanDatabase;
    Nation::NationDatabase* mNationDatabase;
    War::WarDatabase* mWarDatabase;
    Item::ItemDatabase* mItemDatabase;
    GameEvent::GameEventDatabase* mGameEventDatabase;
    Skill::SkillDatabase* mSkillDatabase;
    Stream::SaveDataWriter* mSaveDataWriter;
    Stream::ScenarioLoader* mScenarioLoader;
};

} // namespace Holvaren::Qel
