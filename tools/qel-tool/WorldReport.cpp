/*
 * Turns a loaded world into one pretty-printed JSON object, returned as a string. Both reports
 * open the object, let a shared helper write the record counts, add their own keys and close the
 * object before the buffer is read. The world report adds the scenario's title and start date; the
 * save report adds the current date, turn and player from the save header.
 */
#include "qel-tool/WorldReport.h"

#include "gameevent/GameEventDatabase.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/faction/FactionDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "model/skill/SkillDatabase.h"
#include "stream/SaveData.h"
#include "stream/ScenarioLoader.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace QelTool {

namespace {

using namespace Holvaren::Qel;
using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Scans all officers and counts those whose id lies in the half-open range that starts at the
// loader's first candidate id.
int vassalCandidates(const Human::HumanDatabase& humans) {
    int count = 0;
    for (const Human::Human* human : humans.getRecords()) {
        const int id = human->getHumanID();
        const int first = Stream::ScenarioLoader::VASSAL_CANDIDATE_FIRST_ID;
        // The conditional applies to the whole range test, so each officer adds 1 or 0. Were the
        // first id 100 and the count 10, ids 100 to 109 would count and 110 would not.
        count += id >= first && id < first + Stream::ScenarioLoader::VASSAL_CANDIDATE_COUNT ? 1 : 0;
    }
    return count;
}

// Writes bare key and value pairs, so the caller must have an object open on the writer. Each
// database is used without a null test, so the pipe must hold them all.
void counts(JsonWriter& out, const DatabasePipe& pipe) {
    const auto field = [&out](const char* key, int value) {
        out.Key(key);
        out.Int(value);
    };
    field("nations", pipe.getNationDatabase()->getCount());
    field("officers", pipe.getHumanDatabase()->getCount());
    field("castles", pipe.getCastleDatabase()->getCount());
    field("roads", pipe.getCastlePathwayDatabase()->getCount());
    field("relations", pipe.getDiplomacyDatabase()->getCount());
    field("countries", pipe.getCountryDatabase()->getCount());
    field("factions", pipe.getFactionDatabase()->getCount());
    field("items", pipe.getItemDatabase()->getCount());
    field("events", pipe.getGameEventDatabase()->getCount());
    field("skills", pipe.getSkillDatabase()->getCount());
    field("vassalCandidates", vassalCandidates(*pipe.getHumanDatabase()));
}

} // namespace

std::string WorldReport::scenario(const DatabasePipe& pipe) {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    counts(out, pipe);
    // Without a scenario the three keys are left out altogether, so a reader must not expect them
    // in each report.
    if (const Scenario::Scenario* scenario = pipe.getScenario()) {
        out.Key("title");
        out.String(scenario->getTitle().c_str());
        out.Key("beginYear");
        out.Int(scenario->getBeginYear());
        out.Key("beginMonth");
        out.Int(scenario->getBeginMonth());
    }
    out.EndObject();
    return buffer.GetString();
}

// The attribute must already carry a save header, because it is read without a null test.
std::string WorldReport::save(const DatabasePipe& pipe, PlayerAttribute& attribute) {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    counts(out, pipe);
    const Stream::SaveData* header = attribute.getSaveDataHeader();
    out.Key("year");
    out.Int(header->getNowYear());
    out.Key("month");
    out.Int(header->getNowMonth());
    out.Key("turnIndex");
    out.Int(header->getTurnIndex());
    out.Key("playerID");
    out.Int(header->getSelectHuman());
    // The id in the header may match no officer; playerID is still printed then, and playerName
    // becomes an empty string.
    const Human::Human* player = pipe.getHumanDatabase()->getHumanByID(header->getSelectHuman());
    out.Key("playerName");
    out.String(player != nullptr ? player->getName().c_str() : "");
    out.EndObject();
    return buffer.GetString();
}

} // namespace QelTool
