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

#include <limits>

namespace Holvaren::Qel::Stream {

namespace {

// Counts in memory are size_t; a list that cannot be counted in 32 bits is written as empty.
int32_t sizeOf(size_t size) {
    return size > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ? 0 : static_cast<int32_t>(size);
}

} // namespace

void RecordWriter::writeCount(int32_t count) {
    mOut.writeInt(count);
}

void RecordWriter::writeNation(const Nation::Nation& nation) {
    mOut.writeInt(nation.getNationID());
    mOut.writeString(nation.getName());
    mOut.writeInt(nation.getHeadID());
    mOut.writeByte(nation.getFame());
    mOut.writeInt(nation.getMoney());
    mOut.writeInt(nation.getPoint());
    if (!mSaveData) {
        return;
    }
    mOut.writeInt(nation.getTradeCastleID());
    const auto* targets = nation.getTargetContainer();
    const int32_t count = sizeOf(targets->size());
    mOut.writeInt(count);
    for (int32_t i = 0; i < count; ++i) {
        const auto& target = (*targets)[static_cast<size_t>(i)];
        mOut.writeInt(target.nationID);
        mOut.writeInt(target.castleID);
        mOut.writeInt(target.value);
    }
}

void RecordWriter::writeHuman(const Human::Human& human) {
    mOut.writeInt(human.getHumanID());
    mOut.writeInt(human.getMasterID());
    if (mSaveData) {
        mOut.writeInt(human.getGuardianID());
    }
    mOut.writeInt(human.getFactionID());
    mOut.writeInt(human.getParentID());
    mOut.writeString(human.getFamilyName());
    mOut.writeString(human.getFirstName());
    mOut.writeShort(human.getBorn());
    mOut.writeShort(human.getDeath());
    mOut.writeByte(human.getPower());
    mOut.writeByte(human.getDiplomacy());
    mOut.writeByte(human.getIntellect());
    mOut.writeByte(human.getEconomy());
    mOut.writeByte(human.getLuck());
    mOut.writeByte(human.getGoodAndEvil());
    mOut.writeInt(human.getMilitaryPower());
    mOut.writeInt(human.getLife());
    mOut.writeByte(static_cast<uint8_t>(human.getEquipment()));
    mOut.writeByte(human.getEquipmentLevel());
    if (mSaveData) {
        mOut.writeInt(human.getEquipmentExp());
        mOut.writeInt(human.getJobExp());
        mOut.writeInt(static_cast<int32_t>(human.getJob()));
    }
    mOut.writeByte(human.getAllegiance());
    mOut.writeInt(human.getOfficialPay());
    mOut.writeInt(human.getMoney());
    mOut.writeInt(human.getEquipItem1());
    mOut.writeInt(human.getEquipItem2());
    const auto& items = human.getInventory();
    const int32_t itemCount = sizeOf(items.size());
    mOut.writeInt(itemCount);
    for (int32_t i = 0; i < itemCount; ++i) {
        mOut.writeInt(items[static_cast<size_t>(i)]);
    }
    mOut.writeByte(static_cast<uint8_t>(human.getState()));
    mOut.writeByte(static_cast<uint8_t>(human.getPost()));
    mOut.writeByte(human.getPersonality());
    mOut.writeInt(human.getSkill());
    mOut.writeInt(human.getCastleID());
    mOut.writeByte(human.getFace());
    if (!mSaveData) {
        return;
    }
    mOut.writeByte(human.isVassal() ? 1 : 0);
    mOut.writeInt(human.getFirstVassal());
    mOut.writeInt(human.getSecondVassal());
    const auto& relations = human.getRelation();
    const int32_t relationCount = sizeOf(relations.size());
    mOut.writeInt(relationCount);
    for (int32_t i = 0; i < relationCount; ++i) {
        const auto& relation = relations[static_cast<size_t>(i)];
        mOut.writeInt(relation.humanID);
        mOut.writeByte(relation.hidden ? 1 : 0);
        mOut.writeByte(relation.value);
    }
    const auto& trust = human.getTrust();
    const int32_t trustCount = sizeOf(trust.size());
    mOut.writeInt(trustCount);
    for (int32_t i = 0; i < trustCount; ++i) {
        mOut.writeInt(trust[static_cast<size_t>(i)].humanID);
        mOut.writeByte(trust[static_cast<size_t>(i)].value);
    }
    mOut.writeByte(human.getWork() ? 1 : 0);
    mOut.writeInt(human.getToCastleID());
}

void RecordWriter::writeCastle(const Castle::Castle& castle) {
    mOut.writeInt(castle.getCastleID());
    mOut.writeString(castle.getCastleName());
    mOut.writeInt(castle.getDurability());
    mOut.writeInt(castle.getMaxDurability());
    mOut.writeByte(castle.getLevel());
    mOut.writeByte(static_cast<uint8_t>(castle.getTown()));
    mOut.writeInt(castle.getTown1Level());
    mOut.writeByte(static_cast<uint8_t>(castle.getTown2()));
    mOut.writeInt(castle.getTown2Level());
    mOut.writeByte(castle.getDissatisfaction());
    mOut.writeInt(castle.getPopulation());
    mOut.writeInt(castle.getMoney());
    mOut.writeByte(castle.getTaxRate());
    mOut.writeByte(castle.getTradeItemCount());
    mOut.writeInt(castle.getCountryID());
    mOut.writeInt(castle.getNationID());
    mOut.writeInt(castle.getCastleMasterID());
    mOut.writeByte(castle.getCastleGraphic());
    if (mSaveData) {
        mOut.writeInt(castle.getTradeRate());
        mOut.writeInt(static_cast<int32_t>(castle.getCommand1()));
    }
}

void RecordWriter::writeCastlePathway(const CastlePathway::CastlePathway& pathway) {
    mOut.writeInt(pathway.getPathwayID());
    mOut.writeInt(pathway.getCost());
    mOut.writeInt(pathway.getCastleID());
    mOut.writeInt(pathway.getCastleID2());
}

void RecordWriter::writeDiplomacy(const Diplomacy::Diplomacy& diplomacy) {
    mOut.writeInt(diplomacy.getDiplomacyID());
    mOut.writeInt(diplomacy.getNationID());
    mOut.writeInt(diplomacy.getNationID2());
    mOut.writeByte(static_cast<uint8_t>(diplomacy.getValue()));
    mOut.writeByte(static_cast<uint8_t>(diplomacy.getDiplomacyState()));
    if (mSaveData) {
        mOut.writeByte(static_cast<uint8_t>(diplomacy.getLimit()));
    }
}

void RecordWriter::writeCountry(const Country::Country& country) {
    mOut.writeInt(country.getCountryID());
    mOut.writeString(country.getName());
    mOut.writeByte(country.getSea());
    mOut.writeByte(country.getMine());
    mOut.writeByte(country.getQualityOfSoldier());
}

void RecordWriter::writeFaction(const Faction::Faction& faction) {
    mOut.writeInt(faction.getFactionID());
    mOut.writeInt(faction.getHeadHumanID());
}

void RecordWriter::writeItem(const Item::Item& item) {
    mOut.writeInt(item.getItemID());
    mOut.writeString(item.getName());
    mOut.writeInt(item.getMixedID());
    mOut.writeByte(item.getNeedCount());
    mOut.writeByte(item.getMaxCount());
    mOut.writeByte(item.getRareRate());
    mOut.writeInt(item.getPrice());
    mOut.writeInt(item.getSellPrice());
    mOut.writeInt(item.getAttack());
    mOut.writeInt(item.getDefense());
    mOut.writeInt(item.getRepair());
    mOut.writeInt(item.getPlusAttack());
    mOut.writeByte(static_cast<uint8_t>(item.getPlusAttackType()));
    mOut.writeInt(item.getPlusDefense());
    mOut.writeByte(static_cast<uint8_t>(item.getPlusDefenseType()));
    mOut.writeInt(item.getPlusRepair());
    mOut.writeByte(static_cast<uint8_t>(item.getPlusRepairType()));
    mOut.writeByte(item.getGraphic());
    if (mSaveData) {
        mOut.writeInt(item.getBaseItemID());
    }
}

void RecordWriter::writeWar(const War::War& war) {
    mOut.writeInt(war.getWarID());
    mOut.writeInt(war.getCastleID());
    mOut.writeInt(war.getSrcCastleID());
    mOut.writeInt(war.getTurnCount());
    mOut.writeInt(war.getAttackerNationID());
    mOut.writeInt(war.getDefenderNationID());
    mOut.writeByte(static_cast<uint8_t>(war.getWarStatus()));
    for (const auto* side : {war.getAttacker(), war.getDefender()}) {
        const int32_t count = sizeOf(side->size());
        mOut.writeInt(count);
        for (int32_t i = 0; i < count; ++i) {
            mOut.writeInt((*side)[static_cast<size_t>(i)]);
        }
    }
}

} // namespace Holvaren::Qel::Stream
