/*
 * Writes the scenario record and then eight record sections, in the order that SaveDataWriter uses
 * for the same eight. The body is a lambda that AtomicFile runs on an open writer; it tests no
 * single write and returns true, so the result is the one AtomicFile gives. No flags, wars or
 * history follow, unlike in a save.
 */
#include "stream/ScenarioWriter.h"

#include "model/DatabasePipe.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/faction/FactionDatabase.h"
#include "model/human/HumanDatabase.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "stream/AtomicFile.h"
#include "stream/RecordWriter.h"
#include "util/BinaryWriter.h"

namespace Holvaren::Qel::Stream {

bool ScenarioWriter::write(const std::string& path, const Scenario::Scenario& scenario,
                           const DatabasePipe& pipe) {
    // The false stands where a save passes its sync setting: a scenario file is not synced.
    return AtomicFile::write(path, false, [&](Util::BinaryWriter& out) {
        out.writeByte('q');
        out.writeByte('e');
        out.writeByte('l');
        out.writeInt(scenario.getScenarioID());
        out.writeString(scenario.getTitle());
        out.writeInt(scenario.getBeginYear());
        // Months take one byte and years a full integer, while a save header gives its month a
        // full integer.
        out.writeByte(scenario.getBeginMonth());
        out.writeInt(scenario.getEndYear());
        out.writeByte(scenario.getEndMonth());
        out.writeString(scenario.getDescription());

        // One RecordWriter serves all sections, with the flag that ScenarioLoader gives to
        // loadWorldSections.
        RecordWriter records(out, false);
        // The databases are used without a null test, so the pipe has to hold all eight.
        records.writeSection(pipe.getNationDatabase()->getContainer(), &RecordWriter::writeNation);
        records.writeSection(&pipe.getHumanDatabase()->getRecords(), &RecordWriter::writeHuman);
        records.writeSection(pipe.getCastleDatabase()->getContainer(), &RecordWriter::writeCastle);
        records.writeSection(pipe.getCastlePathwayDatabase()->getContainer(),
                             &RecordWriter::writeCastlePathway);
        records.writeSection(pipe.getDiplomacyDatabase()->getContainer(), &RecordWriter::writeDiplomacy);
        records.writeSection(pipe.getCountryDatabase()->getContainer(), &RecordWriter::writeCountry);
        records.writeSection(pipe.getFactionDatabase()->getContainer(), &RecordWriter::writeFaction);
        records.writeSection(pipe.getItemDatabase()->getContainer(), &RecordWriter::writeItem);
        return true;
    });
}

} // namespace Holvaren::Qel::Stream
