/*
 * Turns one JSON text into a scenario header and filled databases, driven by tables that give each
 * record kind its keys, ranges, defaults and setters. compile() checks the top-level keys, then
 * hands the header and the arrays with their tables to a Compiler. There section() makes a record
 * per element, fill() checks its keys and walks the table, and apply() checks one value before a
 * setter sees it. The first failure writes one message into the shared error text and ends the
 * run. Records added before it stay in the pipe, so the pipe is complete only when compile()
 * returns true.
 */
#include "qel-tool/ScenarioCompiler.h"

#include "model/DatabasePipe.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathway.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/Country.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/Diplomacy.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/faction/Faction.h"
#include "model/faction/FactionDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QelTool {

namespace {

using namespace Holvaren::Qel;

// Chooses both the range a value must keep and the setter it goes to: Text uses setText, IntList
// uses setList, and the rest use setNumber.
enum class Width { Int32, Int16, Byte, SignedByte, Text, IntList };

// One key of a record kind: its encoding, default and how it reaches the record.
template <class Record>
struct Field {
    // Only the pointer is kept, so the key must outlive the table; the tables below pass string
    // literals.
    const char* key;
    Width width;
    bool required;
    // Used only when the key is absent and a setNumber exists. An absent text or list leaves the
    // record as it was constructed.
    int64_t defaultValue;
    // Empty for texts and lists, which is how the default-writing code knows to pass them over.
    std::function<void(Record&, int64_t)> setNumber;
    std::function<void(Record&, const std::string&)> setText = nullptr;
    std::function<void(Record&, const std::vector<int32_t>&)> setList = nullptr;
};

// The record type has to be named at the call, as in number<R>(...), because a lambda does not let
// the compiler deduce it through std::function.
template <class Record>
Field<Record> number(const char* key, Width width, int64_t defaultValue,
                     std::function<void(Record&, int64_t)> set) {
    return Field<Record>{key, width, false, defaultValue, std::move(set)};
}

// The 0 only fills the default's place: fill() fails on an absent required key before it would
// write a default.
template <class Record>
Field<Record> requiredNumber(const char* key, Width width, std::function<void(Record&, int64_t)> set) {
    return Field<Record>{key, width, true, 0, std::move(set)};
}

// Field is filled by position, so the null stands in for setNumber and lets the setter land in
// setText.
template <class Record>
Field<Record> text(const char* key, std::function<void(Record&, const std::string&)> set) {
    return Field<Record>{key, Width::Text, false, 0, nullptr, std::move(set)};
}

// Two nulls skip setNumber and setText, so the setter lands in setList.
template <class Record>
Field<Record> list(const char* key, std::function<void(Record&, const std::vector<int32_t>&)> set) {
    return Field<Record>{key, Width::IntList, false, 0, nullptr, nullptr, std::move(set)};
}

// The names carry their article to finish apply()'s message, as in "300 does not fit a byte". The
// return after the switch serves a value outside the enum.
const char* widthName(Width width) {
    switch (width) {
    case Width::Int32:
        return "an int32";
    case Width::Int16:
        return "an int16";
    case Width::Byte:
        return "a byte";
    case Width::SignedByte:
        return "a signed byte";
    case Width::Text:
        return "a string";
    case Width::IntList:
        return "an array of int32";
    }
    return "";
}

// Both bounds are included. The test is made on the 64-bit value before a setter narrows it: 300
// for a byte is refused here, while a bare cast to uint8_t would store 44. A list is judged by the
// int32 range of its entries, and a text fits no number.
bool fits(Width width, int64_t value) {
    switch (width) {
    case Width::Int32:
    case Width::IntList:
        return value >= INT32_MIN && value <= INT32_MAX;
    case Width::Int16:
        return value >= INT16_MIN && value <= INT16_MAX;
    case Width::Byte:
        return value >= 0 && value <= 255;
    case Width::SignedByte:
        return value >= -128 && value <= 127;
    case Width::Text:
        return false;
    }
    return false;
}

// Keeps a reference to the caller's error text, which must outlive it. Its methods return false as
// soon as something is wrong, so the text holds the first failure.
class Compiler {
public:
    explicit Compiler(std::string& error) : mError(error) {}

    // Reads one array of records; `idKey` names the key whose values must be unique.
    template <class Record>
    bool section(const rapidjson::Value& root, const char* arrayName, const char* idKey,
                 const std::vector<Field<Record>>& fields, const std::function<void(Record*)>& add) {
        // An absent array is allowed and adds no records; a present one of another type, null
        // included, is an error.
        const auto found = root.FindMember(arrayName);
        if (found == root.MemberEnd()) {
            return true;
        }
        if (!found->value.IsArray()) {
            return fail(std::string("\"") + arrayName + "\" must be an array");
        }
        std::set<int64_t> ids;
        int index = 0;
        for (const auto& element : found->value.GetArray()) {
            // The index counts from 0, so the second officer is reported as officers[1].
            const std::string where = std::string(arrayName) + "[" + std::to_string(index++) + "]";
            // The unique_ptr deletes the record when fill() fails, so a half-filled one never
            // reaches a database.
            auto record = std::make_unique<Record>();
            int64_t id = 0;
            if (!fill(element, where, idKey, fields, *record, id)) {
                return false;
            }
            // The id is a real one here: the tables used with an id key mark that key as required,
            // so fill() would have failed without it. Uniqueness holds within one array, and two
            // kinds may share a number.
            if (idKey != nullptr && !ids.insert(id).second) {
                return fail(where + " (" + idKey + " " + std::to_string(id) + "): the id is used twice");
            }
            // release() gives the pointer up to `add`, after which the record is no longer deleted
            // here, even if a later element fails.
            add(record.release());
        }
        return true;
    }

    // Works in two passes. The first looks at the source's keys and refuses unknown or repeated
    // ones; the second goes through the table, so that absent keys are noticed and get their
    // default. The setters therefore run in the table's order, whatever the order in the source.
    template <class Record>
    bool fill(const rapidjson::Value& element, const std::string& where, const char* idKey,
              const std::vector<Field<Record>>& fields, Record& record, int64_t& id) {
        if (!element.IsObject()) {
            return fail(where + ": a record must be an object");
        }
        std::string label = where;
        if (idKey != nullptr) {
            // The id is read ahead so that messages can name the record, as in "officers[1]
            // (humanID 7)". A wrong type is passed over at this point, because apply() reports it
            // when the table comes to that key.
            const auto idMember = element.FindMember(idKey);
            if (idMember != element.MemberEnd() && idMember->value.IsInt64()) {
                id = idMember->value.GetInt64();
                label += std::string(" (") + idKey + " " + std::to_string(id) + ")";
            }
        }
        std::set<std::string> seen;
        for (const auto& member : element.GetObject()) {
            // Built with its length, so a key holding a zero character is compared whole and not
            // cut down to a known name.
            const std::string key(member.name.GetString(), member.name.GetStringLength());
            bool known = false;
            for (const auto& field : fields) {
                known = known || key == field.key;
            }
            if (!known) {
                return fail(label + ": unknown key \"" + key + "\"");
            }
            // Only the first of two equal keys would be read: the other value would be lost unseen.
            if (!seen.insert(key).second) {
                return fail(label + ": key \"" + key + "\" is given twice");
            }
        }
        for (const auto& field : fields) {
            const auto member = element.FindMember(field.key);
            if (member == element.MemberEnd()) {
                // Required is tested before the default is written, so an absent id is reported
                // and does not become 0.
                if (field.required) {
                    return fail(label + ": key \"" + field.key + "\" is required");
                }
                if (field.setNumber) {
                    field.setNumber(record, field.defaultValue);
                }
                continue;
            }
            if (!apply(member->value, label, field, record)) {
                return false;
            }
        }
        return true;
    }

    // Returns false so that a caller can store the message and leave in one statement.
    bool fail(std::string message) {
        mError = std::move(message);
        return false;
    }

private:
    // Checks the JSON type, then the content, and calls the setter last, so a refused value leaves
    // its field untouched. The prefix names the record and the key in the messages.
    template <class Record>
    bool apply(const rapidjson::Value& value, const std::string& label, const Field<Record>& field,
               Record& record) {
        const std::string prefix = label + ": key \"" + field.key + "\": ";
        if (field.width == Width::Text) {
            if (!value.IsString()) {
                return fail(prefix + "must be a string");
            }
            // Taking the length from the value keeps zero characters in the string; built from the
            // bare pointer it would end at the first, and the search below would find nothing.
            std::string textValue(value.GetString(), value.GetStringLength());
            // The game reads a text only up to its first zero byte.
            if (textValue.find('\0') != std::string::npos) {
                return fail(prefix + "holds a zero character, where the game would cut the text");
            }
            field.setText(record, textValue);
            return true;
        }
        if (field.width == Width::IntList) {
            if (!value.IsArray()) {
                return fail(prefix + "must be an array of integers");
            }
            std::vector<int32_t> numbers;
            for (const auto& entry : value.GetArray()) {
                // The type is tested first because rapidjson's GetInt64 may only be called on a
                // value that holds such an integer. The range test then makes the cast below
                // exact.
                if (!entry.IsInt64() || !fits(Width::Int32, entry.GetInt64())) {
                    return fail(prefix + "every entry must be an int32");
                }
                numbers.push_back(static_cast<int32_t>(entry.GetInt64()));
            }
            // The setter gets the list in one call after its last entry has passed, so a bad entry
            // leaves nothing of the list in the record. An empty array passes and gives an empty
            // list.
            field.setList(record, numbers);
            return true;
        }
        // A number written with a fraction is refused even when it is whole: rapidjson reads 3.0
        // as a double. An integer beyond the int64 range fails here too, with the same message.
        if (!value.IsInt64()) {
            return fail(prefix + "must be an integer");
        }
        const int64_t number = value.GetInt64();
        if (!fits(field.width, number)) {
            return fail(prefix + std::to_string(number) + " does not fit " + widthName(field.width));
        }
        field.setNumber(record, number);
        return true;
    }

    std::string& mError;
};

using W = Width;

// None of these keys is required, so a header may be empty or left out. compile() relies on this,
// as it writes the defaults by itself when there is no header. The default months run from 1 to 4,
// so a source that gives only the years covers them from the first month to the last.
std::vector<Field<Scenario::Scenario>> scenarioFields() {
    using R = Scenario::Scenario;
    return {
        number<R>("scenarioID", W::Int32, 0,
                  [](R& r, int64_t v) { r.setScenarioID(static_cast<int32_t>(v)); }),
        text<R>("title", [](R& r, const std::string& v) { r.setTitle(v); }),
        number<R>("beginYear", W::Int32, 0, [](R& r, int64_t v) { r.setBeginYear(static_cast<int32_t>(v)); }),
        number<R>("beginMonth", W::Byte, 1,
                  [](R& r, int64_t v) { r.setBeginMonth(static_cast<uint8_t>(v)); }),
        number<R>("endYear", W::Int32, 0, [](R& r, int64_t v) { r.setEndYear(static_cast<int32_t>(v)); }),
        number<R>("endMonth", W::Byte, 4, [](R& r, int64_t v) { r.setEndMonth(static_cast<uint8_t>(v)); }),
        text<R>("description", [](R& r, const std::string& v) { r.setDescription(v); }),
    };
}

// The id is the one key a nation must give. The setters cast without a check of their own, because
// apply() has already held the value to the width named beside them, and a new row must keep width
// and cast in step.
std::vector<Field<Nation::Nation>> nationFields() {
    using R = Nation::Nation;
    return {
        requiredNumber<R>("nationID", W::Int32,
                          [](R& r, int64_t v) { r.setNationID(static_cast<int32_t>(v)); }),
        text<R>("name", [](R& r, const std::string& v) { r.setName(v); }),
        number<R>("headID", W::Int32, 0, [](R& r, int64_t v) { r.setHeadID(static_cast<int32_t>(v)); }),
        number<R>("fame", W::Byte, 0, [](R& r, int64_t v) { r.setFame(static_cast<uint8_t>(v)); }),
        number<R>("money", W::Int32, 0, [](R& r, int64_t v) { r.setMoney(static_cast<int32_t>(v)); }),
        number<R>("point", W::Int32, 0, [](R& r, int64_t v) { r.setPoint(static_cast<int32_t>(v)); }),
    };
}

// An officer must give his id and his castle. The other numbers default to 0 except the state,
// which defaults to 1.
std::vector<Field<Human::Human>> officerFields() {
    using R = Human::Human;
    // These helpers are locals, so the setters below capture them by copy with [=]. The table
    // outlives this function, and a capture by reference would dangle once it returned.
    auto i32 = [](int64_t v) { return static_cast<int32_t>(v); };
    auto u8 = [](int64_t v) { return static_cast<uint8_t>(v); };
    return {
        requiredNumber<R>("humanID", W::Int32, [=](R& r, int64_t v) { r.setHumanID(i32(v)); }),
        number<R>("masterID", W::Int32, 0, [=](R& r, int64_t v) { r.setMasterID(i32(v)); }),
        number<R>("factionID", W::Int32, 0, [=](R& r, int64_t v) { r.setFactionID(i32(v)); }),
        number<R>("parentID", W::Int32, 0, [=](R& r, int64_t v) { r.setParentID(i32(v)); }),
        text<R>("familyName", [](R& r, const std::string& v) { r.setFamilyName(v); }),
        text<R>("firstName", [](R& r, const std::string& v) { r.setFirstName(v); }),
        number<R>("born", W::Int16, 0, [](R& r, int64_t v) { r.setBorn(static_cast<int16_t>(v)); }),
        number<R>("death", W::Int16, 0, [](R& r, int64_t v) { r.setDeath(static_cast<int16_t>(v)); }),
        number<R>("power", W::Byte, 0, [=](R& r, int64_t v) { r.setPower(u8(v)); }),
        number<R>("diplomacy", W::Byte, 0, [=](R& r, int64_t v) { r.setDiplomacy(u8(v)); }),
        number<R>("intellect", W::Byte, 0, [=](R& r, int64_t v) { r.setIntellect(u8(v)); }),
        number<R>("economy", W::Byte, 0, [=](R& r, int64_t v) { r.setEconomy(u8(v)); }),
        number<R>("luck", W::Byte, 0, [=](R& r, int64_t v) { r.setLuck(u8(v)); }),
        number<R>("goodAndEvil", W::Byte, 0, [=](R& r, int64_t v) { r.setGoodAndEvil(u8(v)); }),
        number<R>("militaryPower", W::Int32, 0, [=](R& r, int64_t v) { r.setMilitaryPower(i32(v)); }),
        number<R>("life", W::Int32, 0, [=](R& r, int64_t v) { r.setLife(i32(v)); }),
        number<R>("equipment", W::Byte, 0,
                  [](R& r, int64_t v) { r.setEquipment(static_cast<Human::Equip>(v)); }),
        number<R>("equipmentLevel", W::Byte, 0, [=](R& r, int64_t v) { r.setEquipmentLevel(u8(v)); }),
        number<R>("allegiance", W::Byte, 0, [=](R& r, int64_t v) { r.setAllegiance(u8(v)); }),
        number<R>("officialPay", W::Int32, 0, [=](R& r, int64_t v) { r.setOfficialPay(i32(v)); }),
        number<R>("money", W::Int32, 0, [=](R& r, int64_t v) { r.setMoney(i32(v)); }),
        number<R>("equipItem1", W::Int32, 0, [=](R& r, int64_t v) { r.setEquipItem1(i32(v)); }),
        number<R>("equipItem2", W::Int32, 0, [=](R& r, int64_t v) { r.setEquipItem2(i32(v)); }),
        list<R>("items",
                [](R& r, const std::vector<int32_t>& ids) {
                    // The ids are added one at a time in the source's order, repeats included.
                    // Without the key this setter is not called and nothing is added.
                    for (int32_t id : ids) {
                        r.addItem(id);
                    }
                }),
        number<R>("state", W::Byte, 1,
                  [](R& r, int64_t v) { r.setState(static_cast<Human::HumanStatus>(v)); }),
        number<R>("post", W::Byte, 0, [](R& r, int64_t v) { r.setPost(static_cast<Human::HumanPost>(v)); }),
        number<R>("personality", W::Byte, 0, [=](R& r, int64_t v) { r.setPersonality(u8(v)); }),
        number<R>("skill", W::Int32, 0, [=](R& r, int64_t v) { r.setSkill(i32(v)); }),
        requiredNumber<R>("castleID", W::Int32, [=](R& r, int64_t v) { r.setCastleID(i32(v)); }),
        number<R>("face", W::Byte, 0, [=](R& r, int64_t v) { r.setFace(u8(v)); }),
    };
}

// The two towns default to different types, 1 and 2, and both town levels to 1, while the other
// numbers start from 0. With nationID left out, a castle therefore belongs to nation 0.
std::vector<Field<Castle::Castle>> castleFields() {
    using R = Castle::Castle;
    auto i32 = [](int64_t v) { return static_cast<int32_t>(v); };
    auto u8 = [](int64_t v) { return static_cast<uint8_t>(v); };
    return {
        requiredNumber<R>("castleID", W::Int32, [=](R& r, int64_t v) { r.setCastleID(i32(v)); }),
        text<R>("castleName", [](R& r, const std::string& v) { r.setCastleName(v); }),
        number<R>("durability", W::Int32, 0, [=](R& r, int64_t v) { r.setDurability(i32(v)); }),
        number<R>("maxDurability", W::Int32, 0, [=](R& r, int64_t v) { r.setMaxDurability(i32(v)); }),
        number<R>("level", W::Byte, 0, [=](R& r, int64_t v) { r.setLevel(u8(v)); }),
        number<R>("town", W::Byte, 1, [](R& r, int64_t v) { r.setTown(static_cast<Castle::TownType>(v)); }),
        number<R>("town1Level", W::Int32, 1, [=](R& r, int64_t v) { r.setTown1Level(i32(v)); }),
        number<R>("town2", W::Byte, 2, [](R& r, int64_t v) { r.setTown2(static_cast<Castle::TownType>(v)); }),
        number<R>("town2Level", W::Int32, 1, [=](R& r, int64_t v) { r.setTown2Level(i32(v)); }),
        number<R>("dissatisfaction", W::Byte, 0, [=](R& r, int64_t v) { r.setDissatisfaction(u8(v)); }),
        number<R>("population", W::Int32, 0, [=](R& r, int64_t v) { r.setPopulation(i32(v)); }),
        number<R>("money", W::Int32, 0, [=](R& r, int64_t v) { r.setMoney(i32(v)); }),
        number<R>("taxRate", W::Byte, 0, [=](R& r, int64_t v) { r.setTaxRate(u8(v)); }),
        number<R>("tradeItemCount", W::Byte, 0, [=](R& r, int64_t v) { r.setTradeItemCount(u8(v)); }),
        number<R>("countryID", W::Int32, 0, [=](R& r, int64_t v) { r.setCountryID(i32(v)); }),
        number<R>("nationID", W::Int32, 0, [=](R& r, int64_t v) { r.setNationID(i32(v)); }),
        number<R>("castleMasterID", W::Int32, 0, [=](R& r, int64_t v) { r.setCastleMasterID(i32(v)); }),
        number<R>("castleGraphic", W::Byte, 0, [=](R& r, int64_t v) { r.setCastleGraphic(u8(v)); }),
    };
}

// Both ends of a road are required along with its id, so a forgotten end is reported instead of
// becoming castle 0. The cost may be left out and is then 0.
std::vector<Field<CastlePathway::CastlePathway>> roadFields() {
    using R = CastlePathway::CastlePathway;
    auto i32 = [](int64_t v) { return static_cast<int32_t>(v); };
    return {
        requiredNumber<R>("pathwayID", W::Int32, [=](R& r, int64_t v) { r.setPathwayID(i32(v)); }),
        number<R>("cost", W::Int32, 0, [=](R& r, int64_t v) { r.setCost(i32(v)); }),
        requiredNumber<R>("castleID", W::Int32, [=](R& r, int64_t v) { r.setCastleID(i32(v)); }),
        requiredNumber<R>("castleID2", W::Int32, [=](R& r, int64_t v) { r.setCastleID2(i32(v)); }),
    };
}

// The last two keys are signed bytes because the state's default of -1 must also be accepted when
// it is written out in the source; the unsigned range would refuse it. The value defaults to 50,
// so a relation that names only its id and two nations starts there.
std::vector<Field<Diplomacy::Diplomacy>> relationFields() {
    using R = Diplomacy::Diplomacy;
    auto i32 = [](int64_t v) { return static_cast<int32_t>(v); };
    return {
        requiredNumber<R>("diplomacyID", W::Int32, [=](R& r, int64_t v) { r.setDiplomacyID(i32(v)); }),
        requiredNumber<R>("nationID", W::Int32, [=](R& r, int64_t v) { r.setNationID(i32(v)); }),
        requiredNumber<R>("nationID2", W::Int32, [=](R& r, int64_t v) { r.setNationID2(i32(v)); }),
        number<R>("value", W::SignedByte, 50, [](R& r, int64_t v) { r.setValue(static_cast<int8_t>(v)); }),
        number<R>("diplomacyState", W::SignedByte, -1,
                  [](R& r, int64_t v) { r.setDiplomacyState(static_cast<Diplomacy::DiplomacyState>(v)); }),
    };
}

// The three byte keys default to 0, so a country needs no more than its id. A name left out stays
// as the record was constructed.
std::vector<Field<Country::Country>> countryFields() {
    using R = Country::Country;
    auto u8 = [](int64_t v) { return static_cast<uint8_t>(v); };
    return {
        requiredNumber<R>("countryID", W::Int32,
                          [](R& r, int64_t v) { r.setCountryID(static_cast<int32_t>(v)); }),
        text<R>("name", [](R& r, const std::string& v) { r.setName(v); }),
        number<R>("sea", W::Byte, 0, [=](R& r, int64_t v) { r.setSea(u8(v)); }),
        number<R>("mine", W::Byte, 0, [=](R& r, int64_t v) { r.setMine(u8(v)); }),
        number<R>("qualityOfSoldier", W::Byte, 0, [=](R& r, int64_t v) { r.setQualityOfSoldier(u8(v)); }),
    };
}

// A faction without a headHumanID gets 0.
std::vector<Field<Faction::Faction>> factionFields() {
    using R = Faction::Faction;
    return {
        requiredNumber<R>("factionID", W::Int32,
                          [](R& r, int64_t v) { r.setFactionID(static_cast<int32_t>(v)); }),
        number<R>("headHumanID", W::Int32, 0,
                  [](R& r, int64_t v) { r.setHeadHumanID(static_cast<int32_t>(v)); }),
    };
}

// Only the id is required. The rare rate defaults to 1 where the other numbers default to 0, so an
// item that leaves it out differs from one that writes 0.
std::vector<Field<Item::Item>> itemFields() {
    using R = Item::Item;
    auto i32 = [](int64_t v) { return static_cast<int32_t>(v); };
    auto u8 = [](int64_t v) { return static_cast<uint8_t>(v); };
    // Shared by the three type keys, whose numbers are held to a byte before this cast to the
    // enum.
    auto plus = [](int64_t v) { return static_cast<Item::PlusValueType>(v); };
    return {
        requiredNumber<R>("itemID", W::Int32, [=](R& r, int64_t v) { r.setItemID(i32(v)); }),
        text<R>("name", [](R& r, const std::string& v) { r.setName(v); }),
        number<R>("mixedID", W::Int32, 0, [=](R& r, int64_t v) { r.setMixedID(i32(v)); }),
        number<R>("needCount", W::Byte, 0, [=](R& r, int64_t v) { r.setNeedCount(u8(v)); }),
        number<R>("maxCount", W::Byte, 0, [=](R& r, int64_t v) { r.setMaxCount(u8(v)); }),
        number<R>("rareRate", W::Byte, 1, [=](R& r, int64_t v) { r.setRareRate(u8(v)); }),
        number<R>("price", W::Int32, 0, [=](R& r, int64_t v) { r.setPrice(i32(v)); }),
        number<R>("sellPrice", W::Int32, 0, [=](R& r, int64_t v) { r.setSellPrice(i32(v)); }),
        number<R>("attack", W::Int32, 0, [=](R& r, int64_t v) { r.setAttack(i32(v)); }),
        number<R>("defense", W::Int32, 0, [=](R& r, int64_t v) { r.setDefense(i32(v)); }),
        number<R>("repair", W::Int32, 0, [=](R& r, int64_t v) { r.setRepair(i32(v)); }),
        number<R>("plusAttack", W::Int32, 0, [=](R& r, int64_t v) { r.setPlusAttack(i32(v)); }),
        number<R>("plusAttackType", W::Byte, 0, [=](R& r, int64_t v) { r.setPlusAttackType(plus(v)); }),
        number<R>("plusDefense", W::Int32, 0, [=](R& r, int64_t v) { r.setPlusDefense(i32(v)); }),
        number<R>("plusDefenseType", W::Byte, 0, [=](R& r, int64_t v) { r.setPlusDefenseType(plus(v)); }),
        number<R>("plusRepair", W::Int32, 0, [=](R& r, int64_t v) { r.setPlusRepair(i32(v)); }),
        number<R>("plusRepairType", W::Byte, 0, [=](R& r, int64_t v) { r.setPlusRepairType(plus(v)); }),
        number<R>("graphic", W::Byte, 0, [=](R& r, int64_t v) { r.setGraphic(u8(v)); }),
    };
}

// compile() refuses a name that is not listed here before it reads a section, so a new section
// needs an entry here as well as a call in compile(). The spelling must be the same in both
// places.
constexpr const char* kTopLevelKeys[] = {"scenario",  "nations",   "officers", "castles", "roads",
                                         "relations", "countries", "factions", "items"};

} // namespace

// Adds to the databases of the pipe it is given and does not empty them first. The error text is
// written only on failure and is left as it was on success.
bool ScenarioCompiler::compile(const std::string& sourceText, Scenario::Scenario& scenario,
                               DatabasePipe& pipe, std::string& error) {
    rapidjson::Document document;
    document.Parse(sourceText.c_str(), sourceText.size());
    if (document.HasParseError()) {
        // The offset counts from the start of the text, and is where the parser stopped, which can
        // lie a little after the actual mistake.
        error = std::string("not valid JSON at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    if (!document.IsObject()) {
        error = "the source must be one JSON object";
        return false;
    }
    // Done before a record is made, so a misspelt section name fails with the pipe still untouched
    // instead of being taken for an absent section. Repeats are refused because FindMember returns
    // only the first of two equal keys.
    std::set<std::string> seen;
    for (const auto& member : document.GetObject()) {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        bool known = false;
        for (const char* name : kTopLevelKeys) {
            known = known || key == name;
        }
        if (!known) {
            error = "unknown top-level key \"" + key + "\"";
            return false;
        }
        if (!seen.insert(key).second) {
            error = "top-level key \"" + key + "\" is given twice";
            return false;
        }
    }
    Compiler compiler(error);
    const auto header = document.FindMember("scenario");
    // fill() needs somewhere to put an id; with a null id key it does not write one, and the
    // header's messages carry just the word "scenario".
    int64_t unused = 0;
    if (header != document.MemberEnd()) {
        if (!compiler.fill(header->value, "scenario", nullptr, scenarioFields(), scenario, unused)) {
            return false;
        }
    } else {
        // Gives the same header as an empty object would: numbers take their defaults, and the
        // title and description stay as they were.
        for (const auto& field : scenarioFields()) {
            if (field.setNumber) {
                field.setNumber(scenario, field.defaultValue);
            }
        }
    }
    // The && chain runs the sections in this order and stops at the first that fails, leaving the
    // later ones unread. With a bad castle, for example, the nations, the officers and the castles
    // before it have already been added. The lambdas may capture by reference because section()
    // calls them before it returns.
    return compiler.section<Nation::Nation>(document, "nations", "nationID", nationFields(),
                                            [&](Nation::Nation* r) { pipe.getNationDatabase()->add(r); }) &&
           compiler.section<Human::Human>(document, "officers", "humanID", officerFields(),
                                          [&](Human::Human* r) { pipe.getHumanDatabase()->add(r); }) &&
           compiler.section<Castle::Castle>(document, "castles", "castleID", castleFields(),
                                            [&](Castle::Castle* r) { pipe.getCastleDatabase()->add(r); }) &&
           compiler.section<CastlePathway::CastlePathway>(
               document, "roads", "pathwayID", roadFields(),
               [&](CastlePathway::CastlePathway* r) { pipe.getCastlePathwayDatabase()->add(r); }) &&
           compiler.section<Diplomacy::Diplomacy>(
               document, "relations", "diplomacyID", relationFields(),
               [&](Diplomacy::Diplomacy* r) { pipe.getDiplomacyDatabase()->add(r); }) &&
           compiler.section<Country::Country>(
               document, "countries", "countryID", countryFields(),
               [&](Country::Country* r) { pipe.getCountryDatabase()->add(r); }) &&
           compiler.section<Faction::Faction>(
               document, "factions", "factionID", factionFields(),
               [&](Faction::Faction* r) { pipe.getFactionDatabase()->add(r); }) &&
           compiler.section<Item::Item>(document, "items", "itemID", itemFields(),
                                        [&](Item::Item* r) { pipe.getItemDatabase()->add(r); });
}

} // namespace QelTool
