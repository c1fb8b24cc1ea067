/*
 * Lays out one model record at a time as a plain run of fields, with no tags or padding, so the
 * order of the put calls is itself the format. Fixed-size fields are gathered in a stack buffer
 * through a moving pointer `at`, and the buffer goes to the shared output when a string must come
 * next, when a list fills it, or when the record ends. Strings go straight to the output, so
 * whatever was gathered before them has to be appended first. The save flag set at construction
 * adds fields in the middle of some records as well as at their end, so a reader has to use the
 * same flag.
 */
#include "stream/RecordWriter.h"

#include "model/castle/Castle.h"
#include "model/castlepathway/CastlePathway.h"
#include "model/country/Country.h"
#include "model/diplomacy/Diplomacy.h"
#include "model/faction/Faction.h"
#include "model/human/Human.h"
#include "model/item/Item.h"
#include "model/nation/Nation.h"
#include "model/war/War.h"
#include "util/BinaryWriter.h"
#include "util/FieldBytes.h"

#include <limits>

namespace Holvaren::Qel::Stream {

namespace {

// Counts in memory are size_t; a list that cannot be counted in 32 bits is written as empty.
int32_t sizeOf(size_t size) {
    // The callers loop up to this result and not up to the list's own size, so the stored count
    // and the entries after it agree even when an oversized list is cut to 0.
    return size > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ? 0 : static_cast<int32_t>(size);
}

// Room for every fixed group of a record; the lists inside a record are appended in blocks of it.
constexpr size_t kGroupSize = 256;
// At least the officer's fields from his state up to his relation count (25 bytes).
constexpr size_t kFixedTailSize = 32;

using Util::FieldBytes::putByte;
using Util::FieldBytes::putInt;
using Util::FieldBytes::putShort;

} // namespace

// Does not move the caller's pointer: a caller that goes on gathering must set `at` back to
// `bytes` itself, or the same bytes go out twice.
void RecordWriter::append(const uint8_t* bytes, const uint8_t* at) {
    mOut.writeByteArray(bytes, static_cast<int32_t>(at - bytes));
}

// Works only on buffers of kGroupSize bytes and for sizes up to that, because the space left is
// computed from the constant. The smaller arrays of the pathway, diplomacy and faction writers
// must not be passed here. Callers must go on with the returned pointer.
uint8_t* RecordWriter::room(uint8_t* bytes, uint8_t* at, size_t size) {
    if (static_cast<size_t>(bytes + kGroupSize - at) >= size) {
        return at;
    }
    append(bytes, at);
    return bytes;
}

// Kept out of the header because writeSection is a template there, where BinaryWriter is only
// forward declared.
void RecordWriter::writeCount(int32_t count) {
    mOut.writeInt(count);
}

void RecordWriter::writeNation(const Nation::Nation& nation) {
    mOut.writeInt(nation.getNationID());
    mOut.writeString(nation.getName());
    uint8_t bytes[kGroupSize];
    uint8_t* at = bytes;
    at = putInt(at, nation.getHeadID());
    at = putByte(at, nation.getFame());
    at = putInt(at, nation.getMoney());
    at = putInt(at, nation.getPoint());
    // A scenario record ends after the points, so it carries no target count at all, not a count
    // of zero.
    if (!mSaveData) {
        append(bytes, at);
        return;
    }
    at = putInt(at, nation.getTradeCastleID());
    const auto* targets = nation.getTargetContainer();
    const int32_t count = sizeOf(targets->size());
    at = putInt(at, count);
    for (int32_t i = 0; i < count; ++i) {
        const auto& target = (*targets)[static_cast<size_t>(i)];
        // The fixed fields and the count take 21 bytes, so 19 targets of 12 bytes bring the block
        // to 249. The 20th finds 7 bytes left, which sends the block out and starts a new one.
        at = room(bytes, at, 12);
        at = putInt(at, target.nationID);
        at = putInt(at, target.castleID);
        at = putInt(at, target.value);
    }
    append(bytes, at);
}

void RecordWriter::writeHuman(const Human::Human& human) {
    // An officer is some fifty small fields: they are gathered on the stack and appended in a few blocks,
    // one room check each instead of one per field.
    uint8_t bytes[kGroupSize];
    const Human::Human::Fields& fields = human.getFields();
    uint8_t* at = bytes;
    at = putInt(at, human.getHumanID());
    at = putInt(at, human.getMasterID());
    // This save-only field sits between the ids, so it shifts all that follows: the leading group
    // is 16 bytes in a scenario and 20 in a save.
    if (mSaveData) {
        at = putInt(at, fields.guardianID);
    }
    at = putInt(at, fields.factionID);
    at = putInt(at, fields.parentID);
    // The ids must go out before the names, which bypass the buffer; otherwise the names would
    // land ahead of them in the file.
    append(bytes, at);
    mOut.writeString(human.getFamilyNameRef());
    mOut.writeString(human.getFirstNameRef());
    at = bytes;
    at = putShort(at, fields.born);
    at = putShort(at, fields.death);
    at = putByte(at, fields.power);
    at = putByte(at, fields.diplomacy);
    at = putByte(at, fields.intellect);
    at = putByte(at, fields.economy);
    at = putByte(at, fields.luck);
    at = putByte(at, fields.goodAndEvil);
    at = putInt(at, fields.militaryPower);
    at = putInt(at, fields.life);
    at = putByte(at, static_cast<uint8_t>(fields.equipment));
    at = putByte(at, fields.equipmentLevel);
    if (mSaveData) {
        at = putInt(at, fields.equipmentExp);
        at = putInt(at, fields.jobExp);
        at = putInt(at, static_cast<int32_t>(fields.job));
    }
    at = putByte(at, fields.allegiance);
    at = putInt(at, fields.officialPay);
    at = putInt(at, fields.money);
    at = putInt(at, fields.equipItem1);
    at = putInt(at, fields.equipItem2);
    const auto& items = human.getInventory();
    const int32_t itemCount = sizeOf(items.size());
    at = putInt(at, itemCount);
    for (int32_t i = 0; i < itemCount; ++i) {
        // In a save 53 bytes are in use before the first item, so 50 items reach 253 and the 51st
        // starts a new block.
        at = room(bytes, at, 4);
        at = putInt(at, items[static_cast<size_t>(i)]);
    }
    // This one check covers the puts down to the relation count. Fields added in that stretch must
    // keep the total within kFixedTailSize, or they could run past the buffer.
    at = room(bytes, at, kFixedTailSize);
    at = putByte(at, static_cast<uint8_t>(fields.state));
    at = putByte(at, static_cast<uint8_t>(fields.post));
    at = putByte(at, fields.personality);
    at = putInt(at, fields.skill);
    at = putInt(at, human.getCastleID());
    at = putByte(at, fields.face);
    // A scenario officer ends with the face. Relations, trust and the remaining fields follow only
    // in a save.
    if (!mSaveData) {
        append(bytes, at);
        return;
    }
    at = putByte(at, human.isVassal() ? 1 : 0);
    at = putInt(at, fields.firstVassal);
    at = putInt(at, fields.secondVassal);
    const auto& relations = human.getRelation();
    const int32_t relationCount = sizeOf(relations.size());
    at = putInt(at, relationCount);
    for (int32_t i = 0; i < relationCount; ++i) {
        const auto& relation = relations[static_cast<size_t>(i)];
        at = room(bytes, at, 6);
        at = putInt(at, relation.humanID);
        at = putByte(at, relation.hidden ? 1 : 0);
        at = putByte(at, relation.value);
    }
    const auto& trust = human.getTrust();
    const int32_t trustCount = sizeOf(trust.size());
    // The relations may have left the block nearly full, so the trust count needs a check of its
    // own.
    at = room(bytes, at, 4);
    at = putInt(at, trustCount);
    for (int32_t i = 0; i < trustCount; ++i) {
        at = room(bytes, at, 5);
        at = putInt(at, trust[static_cast<size_t>(i)].humanID);
        at = putByte(at, trust[static_cast<size_t>(i)].value);
    }
    // Five bytes cover the work flag and the castle id that close the record.
    at = room(bytes, at, 5);
    at = putByte(at, fields.work ? 1 : 0);
    at = putInt(at, fields.toCastleID);
    append(bytes, at);
}

// The fields after the name have a fixed total of 43 bytes, or 51 in a save, so one buffer holds
// them without a room check.
void RecordWriter::writeCastle(const Castle::Castle& castle) {
    mOut.writeInt(castle.getCastleID());
    mOut.writeString(castle.getCastleName());
    uint8_t bytes[kGroupSize];
    uint8_t* at = bytes;
    at = putInt(at, castle.getDurability());
    at = putInt(at, castle.getMaxDurability());
    at = putByte(at, castle.getLevel());
    at = putByte(at, static_cast<uint8_t>(castle.getTown()));
    at = putInt(at, castle.getTown1Level());
    at = putByte(at, static_cast<uint8_t>(castle.getTown2()));
    at = putInt(at, castle.getTown2Level());
    at = putByte(at, castle.getDissatisfaction());
    at = putInt(at, castle.getPopulation());
    at = putInt(at, castle.getMoney());
    at = putByte(at, castle.getTaxRate());
    at = putByte(at, castle.getTradeItemCount());
    at = putInt(at, castle.getCountryID());
    at = putInt(at, castle.getNationID());
    at = putInt(at, castle.getCastleMasterID());
    at = putByte(at, castle.getCastleGraphic());
    if (mSaveData) {
        at = putInt(at, castle.getTradeRate());
        at = putInt(at, static_cast<int32_t>(castle.getCommand1()));
    }
    append(bytes, at);
}

void RecordWriter::writeCastlePathway(const CastlePathway::CastlePathway& pathway) {
    // Four ints fill this array exactly; a further field needs a larger one.
    uint8_t bytes[16];
    uint8_t* at = bytes;
    at = putInt(at, pathway.getPathwayID());
    at = putInt(at, pathway.getCost());
    at = putInt(at, pathway.getCastleID());
    at = putInt(at, pathway.getCastleID2());
    append(bytes, at);
}

void RecordWriter::writeDiplomacy(const Diplomacy::Diplomacy& diplomacy) {
    // Sized for the save layout: three ints and three single bytes make 15, while a scenario uses
    // 14. The casts keep only the low eight bits of each value.
    uint8_t bytes[15];
    uint8_t* at = bytes;
    at = putInt(at, diplomacy.getDiplomacyID());
    at = putInt(at, diplomacy.getNationID());
    at = putInt(at, diplomacy.getNationID2());
    at = putByte(at, static_cast<uint8_t>(diplomacy.getValue()));
    at = putByte(at, static_cast<uint8_t>(diplomacy.getDiplomacyState()));
    if (mSaveData) {
        at = putByte(at, static_cast<uint8_t>(diplomacy.getLimit()));
    }
    append(bytes, at);
}

void RecordWriter::writeCountry(const Country::Country& country) {
    mOut.writeInt(country.getCountryID());
    mOut.writeString(country.getName());
    // Braces reject narrowing, so a getter changed to return a wider type fails to compile here
    // instead of silently losing bits.
    const uint8_t bytes[] = {country.getSea(), country.getMine(), country.getQualityOfSoldier()};
    mOut.writeByteArray(bytes, sizeof bytes);
}

void RecordWriter::writeFaction(const Faction::Faction& faction) {
    uint8_t bytes[8];
    uint8_t* at = bytes;
    at = putInt(at, faction.getFactionID());
    at = putInt(at, faction.getHeadHumanID());
    append(bytes, at);
}

// After the name come 43 bytes, or 47 with the base item id of a save, all in one block.
void RecordWriter::writeItem(const Item::Item& item) {
    mOut.writeInt(item.getItemID());
    mOut.writeString(item.getName());
    uint8_t bytes[kGroupSize];
    uint8_t* at = bytes;
    at = putInt(at, item.getMixedID());
    at = putByte(at, item.getNeedCount());
    at = putByte(at, item.getMaxCount());
    at = putByte(at, item.getRareRate());
    at = putInt(at, item.getPrice());
    at = putInt(at, item.getSellPrice());
    at = putInt(at, item.getAttack());
    at = putInt(at, item.getDefense());
    at = putInt(at, item.getRepair());
    at = putInt(at, item.getPlusAttack());
    at = putByte(at, static_cast<uint8_t>(item.getPlusAttackType()));
    at = putInt(at, item.getPlusDefense());
    at = putByte(at, static_cast<uint8_t>(item.getPlusDefenseType()));
    at = putInt(at, item.getPlusRepair());
    at = putByte(at, static_cast<uint8_t>(item.getPlusRepairType()));
    at = putByte(at, item.getGraphic());
    if (mSaveData) {
        at = putInt(at, item.getBaseItemID());
    }
    append(bytes, at);
}

// Does not look at the save flag, so the caller decides whether wars are written.
void RecordWriter::writeWar(const War::War& war) {
    uint8_t bytes[kGroupSize];
    uint8_t* at = bytes;
    at = putInt(at, war.getWarID());
    at = putInt(at, war.getCastleID());
    at = putInt(at, war.getSrcCastleID());
    at = putInt(at, war.getTurnCount());
    at = putInt(at, war.getAttackerNationID());
    at = putInt(at, war.getDefenderNationID());
    at = putByte(at, static_cast<uint8_t>(war.getWarStatus()));
    // Attackers come first, then defenders, each list behind its own count. The order is the only
    // thing that tells the two sides apart in the file.
    for (const auto* side : {war.getAttacker(), war.getDefender()}) {
        const int32_t count = sizeOf(side->size());
        // With 56 attackers the block stands at 253 bytes, so the defenders' count no longer fits
        // and opens a new block.
        at = room(bytes, at, 4);
        at = putInt(at, count);
        for (int32_t i = 0; i < count; ++i) {
            at = room(bytes, at, 4);
            at = putInt(at, (*side)[static_cast<size_t>(i)]);
        }
    }
    append(bytes, at);
}

} // namespace Holvaren::Qel::Stream
