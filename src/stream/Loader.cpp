/*
 * Fills the game's databases from a binary world file and from JSON definition files. openFile()
 * installs one reader that the binary methods share; each goes on where the one before stopped, so
 * they must be called in the order of the file's sections. readSection() turns a counted section
 * into records, readList() handles lists inside a record, and readGroup() reads runs of fixed
 * fields. isSaveData selects between two layouts, the save's having more fields. Skills and events
 * do not use the shared reader.
 */
#include "stream/Loader.h"

#include "util/FieldBytes.h"
#include "util/JsonBytes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventReader.h"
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
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "model/war/War.h"
#include "model/war/WarDatabase.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stream/SaveData.h"

#include <rapidjson/reader.h>

namespace Holvaren::Qel::Stream {

namespace {

// The definition files' paths, made once: every load reads them all, and a path made for each read would be
// an allocation each time.
const std::string& skillPath() {
    static const std::string path("res/Data/Skill.json");
    return path;
}

const std::vector<std::string>& eventPaths() {
    static const std::vector<std::string> paths(std::begin(GameEvent::GameEventReader::kFiles),
                                                std::end(GameEvent::GameEventReader::kFiles));
    return paths;
}

// The words are part of the file format and are compared exactly, ALALISYS_COST_DOWN included: a
// spelling changed here but not in the file would turn that skill's target into TARGET_NONE.
constexpr std::pair<const char*, Skill::SkillTarget> kTargetWords[] = {
    {"WAR_ATTACK_UP", Skill::WAR_ATTACK_UP},         {"WAR_DEFENSE_UP", Skill::WAR_DEFENSE_UP},
    {"HP_COST_DOWN", Skill::HP_COST_DOWN},           {"ALLEGIANCE_UP", Skill::ALLEGIANCE_UP},
    {"DIPLOMACY_BONUS", Skill::DIPLOMACY_BONUS},     {"ALALISYS_COST_DOWN", Skill::ALALISYS_COST_DOWN},
    {"EQUIP_EXP_UP", Skill::EQUIP_EXP_UP},           {"DURABILITY_SAVE", Skill::DURABILITY_SAVE},
    {"HP_REPAIR_BONUS", Skill::HP_REPAIR_BONUS},     {"RPG_BATTLE_ATK_UP", Skill::RPG_BATTLE_ATK_UP},
    {"RPG_BATTLE_DEF_UP", Skill::RPG_BATTLE_DEF_UP}, {"ITEM_GET_RATE_UP", Skill::ITEM_GET_RATE_UP},
    {"RPG_ALL_ATK_UP", Skill::RPG_ALL_ATK_UP},       {"RPG_ALL_DEF_UP", Skill::RPG_ALL_DEF_UP},
    {"RPG_ALL_REPAIR", Skill::RPG_ALL_REPAIR},       {"RPG_AVOID", Skill::RPG_AVOID},
};

// The comparison is case-sensitive, and an unknown word gives SKILL_TYPE_NONE instead of refusing
// the file.
Skill::SkillType skillTypeOf(std::string_view word) {
    if (word == "NORMAL") {
        return Skill::NORMAL;
    }
    if (word == "VASSAL") {
        return Skill::VASSAL;
    }
    return Skill::SKILL_TYPE_NONE;
}

Skill::SkillTarget skillTargetOf(std::string_view word) {
    for (const auto& [text, target] : kTargetWords) {
        if (word == text) {
            return target;
        }
    }
    return Skill::TARGET_NONE;
}

// Builds the skills straight from the parser's events. Where the document is an object, its first member
// "root" decides: an array is read, anything else refuses the file. Each object of "root" is one skill and
// takes the first member of each name it reads; anything else inside is skipped whole.
class SkillHandler {
public:
    // The vector is borrowed and must outlive the handler. Finished skills go there and not into
    // the database, so the caller can still drop them when the file proves bad.
    explicit SkillHandler(std::vector<std::unique_ptr<Skill::Skill>>* skills) : mSkills(skills) {}

    bool Null() { return other(); }
    bool Bool(bool) { return other(); }
    bool Int(int value) { return number(true, value); }
    // RapidJSON reports a non-negative number here and a negative one through Int. 3000000000 fits
    // an unsigned but not an int32_t, so it is marked as not fitting and its cast value is never
    // used.
    bool Uint(unsigned value) { return number(value <= kIntMax, static_cast<int32_t>(value)); }
    bool Int64(int64_t value) {
        return number(value >= std::numeric_limits<int32_t>::min() && value <= kIntMax,
                      static_cast<int32_t>(value));
    }
    bool Uint64(uint64_t value) { return number(value <= kIntMax, static_cast<int32_t>(value)); }
    // A number written with a fraction or exponent is not converted: "Value": 5.0 leaves the
    // skill's value as it was.
    bool Double(double) { return other(); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return other(); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        // A string directly under "root" has to reach other(), which marks the file as refused;
        // elsewhere outside a skill it has no effect.
        if (mSkip > 0 || mLevel != Level::Skill) {
            return other();
        }
        // The text points into the buffer being parsed, which is gone once loadSkill() returns;
        // the setters below are therefore given strings of their own.
        const std::string_view word(text, length);
        switch (mKey) {
        case Name:
            mSkill->setSkillName(std::string(word));
            break;
        case Type:
            mSkill->setSkillType(skillTypeOf(word));
            break;
        case Target:
            mSkill->setSkillTarget(skillTargetOf(word));
            break;
        case Message:
            mSkill->setMessage(std::string(word));
            break;
        case ShortMessage:
            mSkill->setShortMessage(std::string(word));
            break;
        // A string under ID or Value, such as "ID": "7", is ignored and not converted.
        default:
            break;
        }
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (mSkip > 0) {
            return true;
        }
        const std::string_view name(text, length);
        // Cleared before the name is looked up, so an unknown or repeated name leaves NoField and
        // its value is ignored. Without this the value would go to the field named before it.
        mKey = NoField;
        if (mLevel == Level::Top) {
            // A second "root" keeps NoField, so open() skips its content and the first one stands.
            if (name == "root" && !mRootSeen) {
                mRootSeen = true;
                mKey = RootField;
            }
        } else if (mLevel == Level::Skill) {
            for (size_t i = 0; i < std::size(kSkillKeys); ++i) {
                if (kSkillKeys[i] == name) {
                    // One bit per name. "Value" has index 6, so its first appearance sets bit 64
                    // and selects the field; a second finds the bit set and changes nothing.
                    if ((mSeen & (1u << i)) == 0) {
                        mSeen |= 1u << i;
                        mKey = static_cast<Field>(i);
                    }
                    break;
                }
            }
        }
        return true;
    }
    bool StartObject() { return open(true); }
    bool StartArray() { return open(false); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    bool rootIsArray() const { return mRoot == Root::Array; }

private:
    // Held in 64 bits so that the wider number events are compared before they are narrowed.
    static constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
    enum class Level { Document, Top, List, Skill };
    enum class Root { Absent, NotArray, Array };
    // The first seven enumerators must stay in the order of kSkillKeys, because Key() casts an
    // index of that array to a Field. NoField and RootField have no name there and must come after
    // them.
    enum Field : uint8_t { ID, Name, Type, Target, Message, ShortMessage, Value, NoField, RootField };
    static constexpr std::string_view kSkillKeys[] = {"ID",      "Name",         "Type", "Target",
                                                      "Message", "ShortMessage", "Value"};

    // Only ID and Value take numbers. A number that does not fit or stands under another name is
    // passed over, and returning true lets the parser go on.
    bool number(bool fits, int32_t value) {
        if (mSkip > 0 || mLevel != Level::Skill) {
            return other();
        }
        if (fits && mKey == ID) {
            mSkill->setID(value);
        } else if (fits && mKey == Value) {
            mSkill->setValue(value);
        }
        return true;
    }

    // A scalar that no field reads; where "root" is expected, it refuses the file.
    bool other() {
        if (mSkip == 0 && mLevel == Level::Top && mKey == RootField) {
            mRoot = Root::NotArray;
        }
        return true;
    }

    // Moves one level down, or starts skipping. In {"root":[{"ID":1,"x":{"y":[2]}}]} the first
    // three openings lead through Top and List to Skill. The object of "x" then sets mSkip to 1
    // and the array of "y" raises it to 2; two closings bring it back to 0, and the skill goes on.
    bool open(bool isObject) {
        if (mSkip > 0) {
            ++mSkip;
            return true;
        }
        if (mLevel == Level::Document && isObject) {
            mLevel = Level::Top;
        } else if (mLevel == Level::Top && mKey == RootField) {
            mRoot = isObject ? Root::NotArray : Root::Array;
            mKey = NoField;
            // An object under "root" is skipped whole; mRoot already says that the file is
            // refused.
            if (isObject) {
                mSkip = 1;
            } else {
                mLevel = Level::List;
            }
        } else if (mLevel == Level::List && isObject) {
            mLevel = Level::Skill;
            mSkill = std::make_unique<Skill::Skill>();
            // Each skill starts with no names seen, or the names of the skill before it would
            // block its own.
            mSeen = 0;
            mKey = NoField;
        } else {
            // Covers an array as the whole document, containers under unread names, arrays
            // directly inside "root" and containers inside a skill. For the first of these mRoot
            // stays Absent, which refuses the file.
            mSkip = 1;
        }
        return true;
    }

    // The mirror of open(): skipped containers are counted off first, and only then does a closing
    // bracket move the level up.
    bool close() {
        if (mSkip > 0) {
            --mSkip;
        } else if (mLevel == Level::Skill) {
            // A skill is handed over at its closing brace, complete or not: names missing from the
            // file leave the values the new object was made with.
            mSkills->push_back(std::move(mSkill));
            mLevel = Level::List;
        } else if (mLevel == Level::List) {
            mLevel = Level::Top;
        } else if (mLevel == Level::Top) {
            mLevel = Level::Document;
        }
        return true;
    }

    std::vector<std::unique_ptr<Skill::Skill>>* mSkills;
    // Holds an object only while the level is Skill, which is why the value events test the level
    // before they use it.
    std::unique_ptr<Skill::Skill> mSkill;
    Level mLevel = Level::Document;
    Root mRoot = Root::Absent;
    bool mRootSeen = false;
    Field mKey = NoField;
    uint32_t mSeen = 0;
    int mSkip = 0; // open containers being skipped
};

// Reads a section: the count, then records until the count is reached or the file ends. The database is
// emptied first; a record cut short by the end of the file is dropped, and every later read of the file
// fails too, so a damaged count can neither hang the load nor make it allocate.
template <class Record, class Database, class Fill>
void readSection(Util::BinaryReader* reader, Database* database, Fill fill) {
    // Returns before the count is read, so the reader stays at the start of the section.
    if (database == nullptr) {
        return;
    }
    // A missing reader counts as an empty section: the database is still cleared below, and
    // nothing is added. A negative count adds nothing either.
    const int32_t count = reader != nullptr ? reader->readInt() : 0;
    database->clear();
    if (reader == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count && !reader->isEOF(); ++i) {
        // The record belongs to this scope until it is complete, so one that is cut short is freed
        // by the break; release() then gives a whole one to the database.
        auto record = std::make_unique<Record>();
        fill(*record);
        if (reader->isEOF()) {
            break;
        }
        database->add(record.release());
    }
}

// Calls `readOne` for each entry of a list inside a record, as long as the file lasts.
template <class ReadOne>
void readList(Util::BinaryReader& reader, ReadOne readOne) {
    // The file can end in the middle of an entry, so each `readOne` tests isEOF() again before it
    // stores what it read.
    const int32_t count = reader.readInt();
    for (int32_t i = 0; i < count && !reader.isEOF(); ++i) {
        readOne();
    }
}

// Keeps a stored byte in the range 0 to 255, whether it comes from a Block or from the reader: 200
// stays 200, where signedByteOf() makes it -56.
template <class In>
uint8_t byteOf(In& reader) {
    return static_cast<uint8_t>(reader.readByte());
}

// Reads a group of fixed fields from bytes known to be there: no test per field.
class Block {
public:
    // Borrows the bytes and knows no end. It relies on readGroup() having taken enough of them for
    // the fields that are read.
    explicit Block(const uint8_t* at) : mAt(at) {}
    int32_t readInt() {
        const uint8_t* p = mAt;
        mAt += 4;
        return Util::FieldBytes::getInt(p);
    }
    int32_t readShort() {
        const uint8_t* p = mAt;
        mAt += 2;
        return Util::FieldBytes::getShort(p);
    }
    int32_t readByte() { return *mAt++; }
    const uint8_t* at() const { return mAt; }

private:
    const uint8_t* mAt;
};

// Calls `fields` (a generic lambda reading a group of `length` bytes of fixed fields) with a Block over those
// bytes when the file holds them, else with the reader, field by field, as near the end of a damaged file.
template <class Fields>
void readGroup(Util::BinaryReader& reader, int32_t length, Fields fields) {
    // The whole length is taken from the reader at once, so the Block reads without moving the
    // reader and the next read starts after the group.
    if (const uint8_t* bytes = reader.takeBlock(length)) {
        Block block(bytes);
        fields(block);
#ifndef NDEBUG
        // A length that does not match its fields would shift everything read after it, so a debug
        // build stops here. When a field is added to or removed from a group, its length has to
        // change with it, separately for saves where the two layouts differ.
        if (block.at() != bytes + length) {
            std::fprintf(stderr, "Loader: a group of fields is not %d bytes long\n", length);
            std::abort();
        }
#endif
    } else {
        fields(reader);
    }
}

// For fields that can be negative: the stored byte 255 becomes -1.
template <class In>
int8_t signedByteOf(In& reader) {
    return static_cast<int8_t>(static_cast<uint8_t>(reader.readByte()));
}

} // namespace

Loader::Loader() = default;

Loader::~Loader() = default;

// Replaces the skills only once the file has been read, parsed and found to have its array. Each
// earlier return leaves the database as it was, so a bad file does not cost the skills already
// loaded.
void Loader::loadSkill(Skill::SkillDatabase* database) {
    if (database == nullptr) {
        return;
    }
    const stage::Files& files = stage::Files::instance();
    const std::string& path = skillPath();
    std::optional<stage::Bytes> bytes = files.exists(path) ? files.readBytes(path) : std::nullopt;
    if (!bytes) {
        stage::Log::debug("Skill file cannot be read: " + path);
        return;
    }
    // Parsed in place, up to the first zero byte (where a text in memory ends too).
    bytes->push_back(0);
    // Parsing in place decodes the strings inside this buffer, so `bytes` has to stay alive and
    // unchanged in size until the parser is done. The zero byte is therefore added before the
    // pointer is taken.
    rapidjson::InsituStringStream source(
        reinterpret_cast<char*>(bytes->data() + Holvaren::Util::jsonTextStart(*bytes)));
    std::vector<std::unique_ptr<Skill::Skill>> skills;
    SkillHandler handler(&skills);
    rapidjson::Reader reader;
    // The iterative mode keeps the parser's state in its own stack instead of recursing, so deeply
    // nested input does not use up the call stack.
    if (reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag>(source, handler)
            .IsError()) {
        stage::Log::debug("Skill file is not valid JSON: " + path);
        return;
    }
    if (!handler.rootIsArray()) {
        stage::Log::debug("Skill file has no array \"root\": " + path);
        return;
    }
    database->clear();
    for (std::unique_ptr<Skill::Skill>& skill : skills) {
        database->add(skill.release());
    }
}

// Reads the start of a scenario file, which must happen before its world sections. Years take four
// bytes and months one. A missing reader or scenario returns without reading or changing anything.
void Loader::loadScenario(Scenario::Scenario* scenario) {
    Util::BinaryReader* reader = getReader();
    if (reader == nullptr || scenario == nullptr) {
        return;
    }
    // Three leading bytes are passed over without being compared to anything, then the four of the
    // ID follow: 3 + 4 = 7.
    readGroup(*reader, 7, [&](auto& in) {
        for (int i = 0; i < 3; ++i) {
            in.readByte();
        }
        scenario->setScenarioID(in.readInt());
    });
    scenario->setTitle(reader->readString(true));
    scenario->setBeginYear(reader->readInt());
    scenario->setBeginMonth(byteOf(*reader));
    scenario->setEndYear(reader->readInt());
    scenario->setEndMonth(byteOf(*reader));
    scenario->setDescription(reader->readString(true));
}

// Strings vary in length, so the ID and name are read on their own and the group starts after
// them. It has three ints and a byte, 13 bytes, and a save adds the trade castle for 17.
void Loader::loadNation(Nation::NationDatabase* database, bool isSaveData) {
    Util::BinaryReader* reader = getReader();
    readSection<Nation::Nation>(reader, database, [&](Nation::Nation& nation) {
        nation.setNationID(reader->readInt());
        nation.setName(reader->readString(true));
        readGroup(*reader, isSaveData ? 17 : 13, [&](auto& in) {
            nation.setHeadID(in.readInt());
            nation.setFame(byteOf(in));
            nation.setMoney(in.readInt());
            nation.setPoint(in.readInt());
            if (isSaveData) {
                nation.setTradeCastleID(in.readInt());
            }
        });
        // A scenario's record ends here. Reading a target list from it would take the next
        // nation's bytes for a count.
        if (!isSaveData) {
            return;
        }
        readList(*reader, [&] {
            int32_t nationID = 0;
            int32_t castleID = 0;
            int32_t value = 0;
            readGroup(*reader, 12, [&](auto& in) {
                nationID = in.readInt();
                castleID = in.readInt();
                value = in.readInt();
            });
            if (!reader->isEOF()) {
                nation.addTarget(nationID, castleID, value);
            }
        });
    });
}

// Fills one officer from several groups with strings and lists between them. `fields` starts as a
// copy of the new object's own values, so what a scenario does not store keeps its default, and it
// is handed back once at the end of either layout. The order of the reads is the file's order and
// cannot be changed for tidiness.
void Loader::loadHuman(Human::HumanDatabase* database, int32_t nowYear, bool isSaveData) {
    Util::BinaryReader* reader = getReader();
    readSection<Human::Human>(reader, database, [&](Human::Human& human) {
        // Officers are most of a world: their fixed fields are read in groups, one length test each, and
        // their plain fields are handed over in one call. The id, nation and castle keep their own setters
        // (the id is counted, the place changes are noted).
        Human::Human::Fields fields = human.getFields();
        fields.nowYear = nowYear;
        // Four ints make 16 bytes; a save puts the guardian between the master and the faction,
        // which makes 20.
        readGroup(*reader, isSaveData ? 20 : 16, [&](auto& in) {
            human.setHumanID(in.readInt());
            human.setMasterID(in.readInt());
            if (isSaveData) {
                fields.guardianID = in.readInt();
            }
            fields.factionID = in.readInt();
            fields.parentID = in.readInt();
        });
        human.setFamilyName(reader->readString(true));
        human.setFirstName(reader->readString(true));
        // The scenario's 37 bytes are two shorts, nine single bytes and six ints. A save adds
        // three ints in the middle, for 49.
        readGroup(*reader, isSaveData ? 49 : 37, [&](auto& in) {
            // The cast takes the two bytes as signed, however readShort() widened them: 0xFFFF
            // becomes -1.
            fields.born = static_cast<int16_t>(in.readShort());
            fields.death = static_cast<int16_t>(in.readShort());
            fields.power = byteOf(in);
            fields.diplomacy = byteOf(in);
            fields.intellect = byteOf(in);
            fields.economy = byteOf(in);
            fields.luck = byteOf(in);
            fields.goodAndEvil = byteOf(in);
            fields.militaryPower = in.readInt();
            fields.life = in.readInt();
            fields.equipment = static_cast<Human::Equip>(in.readByte());
            fields.equipmentLevel = byteOf(in);
            if (isSaveData) {
                fields.equipmentExp = in.readInt();
                fields.jobExp = in.readInt();
                fields.job = static_cast<Human::HumanJob>(in.readInt());
            }
            fields.allegiance = byteOf(in);
            fields.officialPay = in.readInt();
            fields.money = in.readInt();
            fields.equipItem1 = in.readInt();
            fields.equipItem2 = in.readInt();
        });
        readList(*reader, [&] {
            const int32_t itemID = reader->readInt();
            if (!reader->isEOF()) {
                human.addItem(itemID);
            }
        });
        readGroup(*reader, 12, [&](auto& in) {
            fields.state = static_cast<Human::HumanStatus>(byteOf(in));
            fields.post = static_cast<Human::HumanPost>(in.readByte());
            fields.personality = byteOf(in);
            fields.skill = in.readInt();
            // The castle goes straight to the object while the fields around it are only
            // collected.
            human.setCastleID(in.readInt());
            fields.face = byteOf(in);
        });
        if (!isSaveData) {
            // The scenario's record is complete at this point, so the fields must be handed over
            // before returning or they would be lost.
            human.setFields(fields);
            return;
        }
        readGroup(*reader, 9, [&](auto& in) {
            // Only 1 switches the state on. With another value the setter is not called and the
            // new object keeps its own state.
            if (in.readByte() == 1) {
                human.setVassalState(true);
            }
            fields.firstVassal = in.readInt();
            fields.secondVassal = in.readInt();
        });
        // Gathered first and added in one call, as the trusts are below. Each list holds only the
        // entries that were read whole.
        std::vector<std::pair<int32_t, int32_t>> relations;
        readList(*reader, [&] {
            int32_t humanID = 0;
            int32_t value = 0;
            readGroup(*reader, 6, [&](auto& in) {
                humanID = in.readInt();
                // The byte still has to be read, although it is not used: it is one of the six,
                // and without this the value would be taken from its place.
                in.readByte(); // the stored flag: the relation's value decides it again
                value = in.readByte();
            });
            if (!reader->isEOF()) {
                relations.emplace_back(humanID, value);
            }
        });
        human.addHumanRelations(relations);
        std::vector<std::pair<int32_t, int32_t>> trust;
        readList(*reader, [&] {
            int32_t humanID = 0;
            int32_t value = 0;
            readGroup(*reader, 5, [&](auto& in) {
                humanID = in.readInt();
                value = in.readByte();
            });
            if (!reader->isEOF()) {
                trust.emplace_back(humanID, value);
            }
        });
        human.addHumanTrusts(trust);
        readGroup(*reader, 5, [&](auto& in) {
            fields.work = in.readByte() == 1;
            fields.toCastleID = in.readInt();
        });
        // Must come after the last group, which still fills the work flag and the castle the
        // officer is heading to.
        human.setFields(fields);
    });
}

// The fixed part is 43 bytes, eight ints and...
void Loader::loadCastle(Castle::CastleDatabase* database, bool isSaveData) {
    Util::BinaryReader* reader = getReader();
    readSection<Castle::Castle>(reader, database, [&](Castle::Castle& castle) {
        castle.setCastleID(reader->readInt());
        castle.setCastleName(reader->readString(true));
        readGroup(*reader, isSaveData ? 51 : 43, [&](auto& in) {
            castle.setDurability(in.readInt());
            castle.setMaxDurability(in.readInt());
            castle.setLevel(byteOf(in));
            castle.setTown(static_cast<Castle::TownType>(byteOf(in)));
            castle.setTown1Level(in.readInt());
            castle.setTown2(static_cast<Castle::TownType>(byteOf(in)));
            castle.setTown2Level(in.readInt());
            castle.setDissatisfaction(byteOf(in));
            castle.setPopulation(in.readInt());
            castle.setMoney(in.readInt());
            castle.setTaxRate(byteOf(in));
            castle.setTradeItemCount(byteOf(in));
            castle.setCountryID(in.readInt());
            castle.setNationID(in.readInt());
            castle.setCastleMasterID(in.readInt());
            castle.setCastleGraphic(byteOf(in));
            if (isSaveData) {
                castle.setTradeRate(in.readInt());
                // Stored as an int, but only its lowest byte is kept: 258 would give 2. The other
                // three bytes still count towards the group's length.
                castle.setCommand1(static_cast<Castle::GovernmentType>(static_cast<uint8_t>(in.readInt())));
            }
        });
    });
}

void Loader::loadCastlePathway(CastlePathway::CastlePathwayDatabase* database) {
    Util::BinaryReader* reader = getReader();
    // The cache is emptied before the records are replaced, and generatePathway() runs after the
    // last one is in, so it works on the complete set.
    if (database != nullptr) {
        database->clearCache();
    }
    readSection<CastlePathway::CastlePathway>(reader, database, [&](CastlePathway::CastlePathway& pathway) {
        // Each record is four ints: its own ID, the cost, and the two castles it joins.
        readGroup(*reader, 16, [&](auto& in) {
            pathway.setPathwayID(in.readInt());
            pathway.setCost(in.readInt());
            pathway.setCastleID(in.readInt());
            pathway.setCastleID2(in.readInt());
        });
    });
    if (database != nullptr) {
        database->generatePathway();
    }
}

// Three ints and two signed bytes make 14; a save stores the limit as one more byte.
void Loader::loadDiplomacy(Diplomacy::DiplomacyDatabase* database, bool isSaveData) {
    Util::BinaryReader* reader = getReader();
    readSection<Diplomacy::Diplomacy>(reader, database, [&](Diplomacy::Diplomacy& diplomacy) {
        readGroup(*reader, isSaveData ? 15 : 14, [&](auto& in) {
            diplomacy.setDiplomacyID(in.readInt());
            diplomacy.setNationID(in.readInt());
            diplomacy.setNationID2(in.readInt());
            diplomacy.setValue(signedByteOf(in));
            diplomacy.setDiplomacyState(static_cast<Diplomacy::DiplomacyState>(signedByteOf(in)));
            if (isSaveData) {
                diplomacy.setLimit(signedByteOf(in));
            }
        });
        // Tested after the group, since the state is only known then. Other scenario states keep
        // the limit the new object was made with.
        if (!isSaveData && diplomacy.getDiplomacyState() == Diplomacy::DIPLOMACY_STATE_ALIANCE) {
            // The scenario file has no limit: its alliances start as fresh as one made in play.
            diplomacy.setLimit(Diplomacy::DiplomacyDatabase::ALIANCE_LIMIT);
        }
    });
}

// There is no isSaveData here, as in loadCastlePathway() and loadFaction(): these sections have
// the same layout in both kinds of file.
void Loader::loadCountry(Country::CountryDatabase* database) {
    Util::BinaryReader* reader = getReader();
    readSection<Country::Country>(reader, database, [&](Country::Country& country) {
        country.setCountryID(reader->readInt());
        country.setName(reader->readString(true));
        readGroup(*reader, 3, [&](auto& in) {
            country.setSea(byteOf(in));
            country.setMine(byteOf(in));
            country.setQualityOfSoldier(byteOf(in));
        });
    });
}

void Loader::loadFaction(Faction::FactionDatabase* database) {
    Util::BinaryReader* reader = getReader();
    readSection<Faction::Faction>(reader, database, [&](Faction::Faction& faction) {
        readGroup(*reader, 8, [&](auto& in) {
            faction.setFactionID(in.readInt());
            faction.setHeadHumanID(in.readInt());
        });
    });
}

// The 43 bytes are nine ints and seven single bytes. Each plus value is followed at once by its
// type byte, so the pairs must stay together, and a save adds the base item for 47.
void Loader::loadItem(Item::ItemDatabase* database, bool isSaveData) {
    Util::BinaryReader* reader = getReader();
    readSection<Item::Item>(reader, database, [&](Item::Item& item) {
        item.setItemID(reader->readInt());
        item.setName(reader->readString(true));
        readGroup(*reader, isSaveData ? 47 : 43, [&](auto& in) {
            item.setMixedID(in.readInt());
            item.setNeedCount(byteOf(in));
            item.setMaxCount(byteOf(in));
            item.setRareRate(byteOf(in));
            item.setPrice(in.readInt());
            item.setSellPrice(in.readInt());
            item.setAttack(in.readInt());
            item.setDefense(in.readInt());
            item.setRepair(in.readInt());
            item.setPlusAttack(in.readInt());
            item.setPlusAttackType(static_cast<Item::PlusValueType>(in.readByte()));
            item.setPlusDefense(in.readInt());
            item.setPlusDefenseType(static_cast<Item::PlusValueType>(in.readByte()));
            item.setPlusRepair(in.readInt());
            item.setPlusRepairType(static_cast<Item::PlusValueType>(in.readByte()));
            item.setGraphic(byteOf(in));
            if (isSaveData) {
                item.setBaseItemID(in.readInt());
            }
        });
    });
}

// A scenario has no war section, so nothing is read for one, and the database is not cleared
// either.
void Loader::loadWar(War::WarDatabase* database, bool isSaveData) {
    if (!isSaveData) {
        return;
    }
    Util::BinaryReader* reader = getReader();
    readSection<War::War>(reader, database, [&](War::War& war) {
        // Six ints and the status byte, 25 bytes; the two lists of officers follow.
        readGroup(*reader, 25, [&](auto& in) {
            war.setWarID(in.readInt());
            war.setCastleID(in.readInt());
            war.setSrcCastleID(in.readInt());
            war.setTurnCount(in.readInt());
            war.setAttackerNationID(in.readInt());
            war.setDefenderNationID(in.readInt());
            war.setWarStatus(static_cast<War::WarStatus>(in.readByte()));
        });
        // The file holds two lists of the same form, the attackers' first. Each pass fills its own
        // vector and moves it into the war, so reversing the order here would swap the sides.
        for (const bool attackers : {true, false}) {
            std::vector<int32_t> side;
            readList(*reader, [&] {
                const int32_t humanID = reader->readInt();
                if (!reader->isEOF()) {
                    side.push_back(humanID);
                }
            });
            if (attackers) {
                war.setAttacker(std::move(side));
            } else {
                war.setDefender(std::move(side));
            }
        }
    });
}

// Reads the start of a save, before its world sections. The layout does not depend on the flag. A
// missing reader or header returns with nothing read.
void Loader::loadHeader(SaveData* header, bool /*isSaveData*/) {
    Util::BinaryReader* reader = getReader();
    if (reader == nullptr || header == nullptr) {
        return;
    }
    // Three bytes are passed over unchecked and three ints follow: 3 + 12 = 15.
    readGroup(*reader, 15, [&](auto& in) {
        for (int i = 0; i < 3; ++i) {
            in.readByte();
        }
        header->setDataVersion(in.readInt());
        header->setSelectHuman(in.readInt());
        header->setScenarioID(in.readInt());
    });
    header->setScenarioName(reader->readString(true));
    readGroup(*reader, 12, [&](auto& in) {
        header->setNowYear(in.readInt());
        header->setNowMonth(in.readInt());
        header->setTurnIndex(in.readInt());
    });
    header->setCacheNationHeadName(reader->readString(true));
    // Fourteen ints, 56 bytes. The reserve values are read like the others, so they keep their
    // places in the file.
    readGroup(*reader, 56, [&](auto& in) {
        header->setCacheCastleCount(in.readInt());
        header->setCacheMoney(in.readInt());
        header->setCacheFame(in.readInt());
        header->setJoinBattleCount(in.readInt());
        header->setTurnCount(in.readInt());
        header->setQuestRoutCount(in.readInt());
        header->setQuestClearCount(in.readInt());
        header->setRPGBattleWinCount(in.readInt());
        header->setRPGBattleRouteCount(in.readInt());
        header->setRebellionCount(in.readInt());
        header->setAttackPolicy(in.readInt());
        header->setReserveParam2(in.readInt());
        header->setReserveParam3(in.readInt());
        header->setReserveParam4(in.readInt());
    });
    readList(*reader, [&] {
        // A notice is five ints and then four strings. It is appended only after the last string,
        // so one that the end of the file cuts off is dropped whole.
        Notification notice;
        readGroup(*reader, 20, [&](auto& in) {
            notice.type = static_cast<NotificationType>(in.readInt());
            notice.param1 = in.readInt();
            notice.param2 = in.readInt();
            notice.param3 = in.readInt();
            notice.param4 = in.readInt();
        });
        notice.text1 = reader->readString(true);
        notice.text2 = reader->readString(true);
        notice.text3 = reader->readString(true);
        notice.text4 = reader->readString(true);
        if (!reader->isEOF()) {
            header->getNotificationContainer()->push_back(std::move(notice));
        }
    });
    // Skipped at once where the file holds it, else byte by byte to the end, so a damaged length costs at
    // most the bytes the file still holds.
    const int32_t reserved = reader->readInt();
    if (reader->takeBlock(reserved) == nullptr) {
        for (int32_t i = 0; i < reserved && !reader->isEOF(); ++i) {
            reader->readByte();
        }
    }
}

// Fills the flag map that GameEvent provides, not the database passed in. Entries are written by
// ID: where an ID comes twice the later value stands, and flags the file does not name are left as
// they are.
void Loader::loadFlagMap(GameEvent::GameEventDatabase* /*database*/) {
    Util::BinaryReader* reader = getReader();
    if (reader == nullptr) {
        return;
    }
    auto* flags = GameEvent::GameEvent::getFlagMap();
    readList(*reader, [&] {
        int32_t flagID = 0;
        int32_t value = 0;
        readGroup(*reader, 5, [&](auto& in) {
            flagID = in.readInt();
            value = in.readByte();
        });
        // Without this test an entry cut short could be written into the shared map, where nothing
        // would drop it later as readSection() drops a record.
        if (!reader->isEOF()) {
            (*flags)[flagID] = value != 0;
        }
    });
}

// The new reader replaces the current one only after the file has loaded, so a failed call leaves
// the loader with the reader it had.
bool Loader::openFile(const std::string& path) {
    auto reader = std::make_unique<Util::BinaryReader>();
    if (!reader->load(path)) {
        return false;
    }
    setReader(std::move(reader));
    return true;
}

// The order of these calls is the order of the sections in the file; swapping two would make each
// read the other's bytes. The reader must already stand behind the scenario or header part, and
// `pipe` must not be null. Wars and flags are not read here, so a caller loading a save handles
// them separately.
void Loader::loadWorldSections(DatabasePipe* pipe, int32_t nowYear, bool isSaveData) {
    loadNation(pipe->getNationDatabase(), isSaveData);
    loadHuman(pipe->getHumanDatabase(), nowYear, isSaveData);
    loadCastle(pipe->getCastleDatabase(), isSaveData);
    loadCastlePathway(pipe->getCastlePathwayDatabase());
    loadDiplomacy(pipe->getDiplomacyDatabase(), isSaveData);
    loadCountry(pipe->getCountryDatabase());
    loadFaction(pipe->getFactionDatabase());
    loadItem(pipe->getItemDatabase(), isSaveData);
}

// Needs no open world file. init() runs once, ahead of the event files. The first file is read
// with append false and the later ones with true: three files would give false, true, true.
void Loader::loadDefinitions(DatabasePipe* pipe) {
    GameEvent::GameEvent::init();
    bool append = false;
    for (const std::string& file : eventPaths()) {
        loadGameEvent(pipe->getGameEventDatabase(), file, append);
        append = true;
    }
    loadSkill(pipe->getSkillDatabase());
}

void Loader::loadGameEvent(GameEvent::GameEventDatabase* database, const std::string& path, bool append) {
    GameEvent::GameEventReader::read(database, path, append);
}

} // namespace Holvaren::Qel::Stream
