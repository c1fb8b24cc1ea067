/*
 * Builds, hands out and destroys the world's databases together with the scenario record, the save
 * writer and the scenario loader. The constructor allocates all of them but the scenario, so the
 * other getters have an object to return before anything is loaded. The load call lets the
 * scenario loader work on this registry and a new scenario record, and swaps that record in once
 * the loader succeeds. The getters lend raw pointers that callers must not delete.
 */
#include "model/DatabasePipe.h"

#include "gameevent/GameEventDatabase.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/faction/FactionDatabase.h"
#include "model/human/HumanDatabase.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "model/skill/SkillDatabase.h"
#include "model/war/WarDatabase.h"
#include "stream/SaveDataWriter.h"
#include "stream/ScenarioLoader.h"
#include "util/ResourceConstants.h"

namespace Holvaren::Qel {

namespace {

// Node databases are reference counted: the registry holds the one reference it created.
template <class T>
void dropNode(T*& database) {
    if (database != nullptr) {
        database->release();
        database = nullptr;
    }
}

// For objects that are not reference counted, which the registry deletes itself. Deleting null
// does nothing, so a scenario that was never loaded needs no test.
template <class T>
void dropPlain(T*& object) {
    delete object;
    object = nullptr;
}

} // namespace

DatabasePipe* DatabasePipe::create() {
    auto* pipe = new DatabasePipe();
    if (pipe->init()) {
        pipe->autorelease();
        return pipe;
    }
    // The node has not been handed to the autorelease pool at this point, so a plain delete is
    // right; the destructor then frees everything the constructor allocated.
    delete pipe;
    return nullptr;
}

DatabasePipe::DatabasePipe()
    : mScenario(nullptr), mCastleDatabase(nullptr), mCastlePathwayDatabase(nullptr),
      mCountryDatabase(nullptr), mDiplomacyDatabase(nullptr), mFactionDatabase(nullptr),
      mHumanDatabase(nullptr), mNationDatabase(nullptr), mWarDatabase(nullptr), mItemDatabase(nullptr),
      mGameEventDatabase(nullptr), mSkillDatabase(nullptr), mSaveDataWriter(nullptr),
      mScenarioLoader(nullptr) {
    // The save writer and the scenario loader come first, then the databases in member order.
    mSaveDataWriter = new Stream::SaveDataWriter();
    mScenarioLoader = new Stream::ScenarioLoader();
    mCastleDatabase = new Castle::CastleDatabase();
    mCastlePathwayDatabase = new CastlePathway::CastlePathwayDatabase();
    mCountryDatabase = new Country::CountryDatabase();
    mDiplomacyDatabase = new Diplomacy::DiplomacyDatabase();
    mFactionDatabase = new Faction::FactionDatabase();
    mHumanDatabase = new Human::HumanDatabase();
    mNationDatabase = new Nation::NationDatabase();
    mWarDatabase = new War::WarDatabase();
    mItemDatabase = new Item::ItemDatabase();
    mGameEventDatabase = new GameEvent::GameEventDatabase();
    mSkillDatabase = new Skill::SkillDatabase();
}

// The helper must match the type: databases that are engine nodes are released, the others
// deleted. A newly added database needs its line here as well as in the constructor.
DatabasePipe::~DatabasePipe() {
    dropNode(mCastleDatabase);
    dropNode(mCastlePathwayDatabase);
    dropPlain(mCountryDatabase);
    dropPlain(mDiplomacyDatabase);
    dropNode(mFactionDatabase);
    dropNode(mHumanDatabase);
    dropNode(mNationDatabase);
    dropNode(mWarDatabase);
    dropNode(mItemDatabase);
    dropPlain(mGameEventDatabase);
    dropPlain(mSkillDatabase);
    dropPlain(mScenario);
    dropPlain(mSaveDataWriter);
    dropPlain(mScenarioLoader);
}

bool DatabasePipe::init() {
    // The base node must be initialised first; when it fails, create deletes the pipe and returns
    // null.
    if (!stage::Node::init()) {
        return false;
    }
    setName(DATABASE_PIPE_NAME);
    return true;
}

bool DatabasePipe::load(const std::string& path) {
    // The loader fills a separate record, so the current scenario stays valid while the file is
    // read and survives a failed load.
    auto* scenario = new Scenario::Scenario();
    if (!mScenarioLoader->load(path, scenario, this, false)) {
        delete scenario;
        return false;
    }
    // Pointers obtained from getScenario before this call dangle from here on, so callers must
    // fetch the record again after a load. On the first load the old pointer is null and the
    // delete does nothing.
    delete mScenario;
    mScenario = scenario;
    return true;
}

Scenario::Scenario* DatabasePipe::getScenario() const {
    return mScenario;
}

Castle::CastleDatabase* DatabasePipe::getCastleDatabase() const {
    return mCastleDatabase;
}

CastlePathway::CastlePathwayDatabase* DatabasePipe::getCastlePathwayDatabase() const {
    return mCastlePathwayDatabase;
}

Country::CountryDatabase* DatabasePipe::getCountryDatabase() const {
    return mCountryDatabase;
}

Diplomacy::DiplomacyDatabase* DatabasePipe::getDiplomacyDatabase() const {
    return mDiplomacyDatabase;
}

Faction::FactionDatabase* DatabasePipe::getFactionDatabase() const {
    return mFactionDatabase;
}

Human::HumanDatabase* DatabasePipe::getHumanDatabase() const {
    return mHumanDatabase;
}

Nation::NationDatabase* DatabasePipe::getNationDatabase() const {
    return mNationDatabase;
}

War::WarDatabase* DatabasePipe::getWarDatabase() const {
    return mWarDatabase;
}

Item::ItemDatabase* DatabasePipe::getItemDatabase() const {
    return mItemDatabase;
}

GameEvent::GameEventDatabase* DatabasePipe::getGameEventDatabase() const {
    return mGameEventDatabase;
}

Skill::SkillDatabase* DatabasePipe::getSkillDatabase() const {
    return mSkillDatabase;
}

Stream::SaveDataWriter* DatabasePipe::getSaveDataWriter() const {
    return mSaveDataWriter;
}

} // namespace Holvaren::Qel
