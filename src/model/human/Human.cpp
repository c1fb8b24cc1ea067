/*
 * Implements an officer: copying, state tests, bounded changes to his figures, and his lists of
 * relations and trust towards other officers. The add operations read through the getter, apply
 * the bounds and write back through the setter. Construction and changes of master or castle are
 * reported to HumanPlaceJournal, so code that moves an officer must go through setMasterID and
 * setCastleID and not write the members. Relations and trusts are unsorted vectors searched from
 * the front, where the first entry of an id counts; the bulk versions use a temporary index to
 * reach the same result. The visibility tests at the end read the hidden flag that the relation
 * calls maintain.
 */
#include "model/human/Human.h"

#include <unordered_map>

#include <algorithm>
#include <array>
#include <cstdint>

#include "model/RecordList.h"
#include "model/human/HumanPlaceJournal.h"

namespace Holvaren::Qel::Human {

namespace {

// These bounds apply in the add operations alone; a value written by a plain setter may lie
// outside them until the next add.
constexpr int kStatusMax = 100;
constexpr int kLifeMax = 1000;
constexpr int kMoneyMax = 999999;
constexpr int kJobExpMax = 10000;
constexpr int kMilitaryPowerMax = 10000;
constexpr int kEquipmentLevelMax = 100;
constexpr int kExpPerLevel = 100;

// The order of the entries does not matter, as they only become bits of the mask.
constexpr std::array<int, 21> kMaleFaces = {1,  2,  6,  8,  9,  10, 11, 13, 14, 18, 20,
                                            21, 22, 23, 25, 26, 27, 30, 33, 34, 42};

// The same faces as bits: the sex is asked for every officer a new game makes or a screen lists.
constexpr uint64_t maskOf(const std::array<int, 21>& faces) {
    uint64_t mask = 0;
    for (const int face : faces) {
        // The 1 must be 64 bits wide, since shifting a plain int to bit 42 would be undefined.
        // Faces 1, 2 and 6 alone would give 2 + 4 + 64 = 70.
        mask |= uint64_t{1} << face;
    }
    return mask;
}
constexpr uint64_t kMaleFaceMask = maskOf(kMaleFaces);
// Stops the build when a face of 64 or more is added, which the mask has no bit for.
static_assert(*std::max_element(kMaleFaces.begin(), kMaleFaces.end()) < 64, "male faces fit the mask");

// The narrowing cast loses nothing because the sum is already within 0..100: 95 plus 10 gives 100,
// 3 minus 10 gives 0.
uint8_t addStatus(uint8_t value, int amount) {
    return static_cast<uint8_t>(clampedSum(value, amount, 0, kStatusMax));
}

} // namespace

Human::Human() {
    // Master and castle start at 0 and their setters report only differences, so an officer left
    // at 0 would go unreported without this call.
    HumanPlaceJournal::note(this);
}

// The trust list is the one thing assignment keeps, so it is copied here.
Human::Human(const Human& other) : QelData(other), mTrust(other.mTrust) {
    // Needed as well as the assignment below, whose setters report nothing when the source has
    // master 0 and castle 0.
    HumanPlaceJournal::note(this);
    *this = other;
}

void Human::setMasterID(int32_t value) {
    // Writing the same value again adds no note, and the new value is in place before the journal
    // is told.
    if (value != mMasterID) {
        mMasterID = value;
        HumanPlaceJournal::note(this);
    }
}

void Human::setCastleID(int32_t value) {
    if (value != mCastleID) {
        mCastleID = value;
        HumanPlaceJournal::note(this);
    }
}

Human& Human::operator=(const Human& other) {
    if (this == &other) {
        return *this;
    }
    // Values pass through the setters so that the id change count and the place journal see the
    // copy. The id is copied too, so both officers carry the same one afterwards. A new field
    // needs a line here, because this operator is written by hand and the copy constructor relies
    // on it.
    setNowYear(other.getNowYear());
    setHumanID(other.getHumanID());
    setMasterID(other.getMasterID());
    setParentID(other.getParentID());
    setFactionID(other.getFactionID());
    setFamilyName(other.getFamilyName());
    setFirstName(other.getFirstName());
    setBorn(other.getBorn());
    setDeath(other.getDeath());
    setPower(other.getPower());
    setDiplomacy(other.getDiplomacy());
    setIntellect(other.getIntellect());
    setEconomy(other.getEconomy());
    setGoodAndEvil(other.getGoodAndEvil());
    setMilitaryPower(other.getMilitaryPower());
    setLife(other.getLife());
    setEquipment(other.getEquipment());
    setEquipmentLevel(other.getEquipmentLevel());
    setEquipmentExp(other.getEquipmentExp());
    setAllegiance(other.getAllegiance());
    setOfficialPay(other.getOfficialPay());
    setState(other.getState());
    setLuck(other.getLuck());
    setPost(other.getPost());
    setSkill(other.getSkill());
    setCastleID(other.getCastleID());
    setWork(other.getWork());
    setToCastleID(other.getToCastleID());
    setMoney(other.getMoney());
    setEquipItem1(other.getEquipItem1());
    setEquipItem2(other.getEquipItem2());
    setPersonality(other.getPersonality());
    setFace(other.getFace());
    setJobExp(other.getJobExp());
    setFirstVassal(other.getFirstVassal());
    setSecondVassal(other.getSecondVassal());
    setJob(other.getJob());
    setGuardianID(other.getGuardianID());
    mInventory = other.mInventory;
    mRelation = other.mRelation;
    mVassal = other.mVassal;
    return *this;
}

void Human::dead() {
    setState(STATE_DEAD);
}

bool Human::isDead() const {
    return getState() == STATE_DEAD;
}

bool Human::isEnableHuman() const {
    const HumanStatus state = getState();
    // isEnabledDirect in the header repeats this test without virtual calls; the two must change
    // together.
    return state != STATE_NOT_IN_PLAY && state != STATE_DEAD && state != STATE_GONE;
}

bool Human::isUnhealthy() const {
    const HumanStatus state = getState();
    return state == STATE_UNHEALTHY || state == STATE_SICK;
}

bool Human::isRouninn() const {
    return getMasterID() == 0;
}

void Human::rouninn() {
    // Uses the setter so that losing the master reaches the place journal.
    setMasterID(0);
    setPost(NONE);
    setJobExp(0);
}

bool Human::isFrontEquip(const Human* human) {
    if (human == nullptr) {
        return false;
    }
    const Equip equip = human->getEquipment();
    return equip == EQUIP_0 || equip == EQUIP_1 || equip == EQUIP_2;
}

int32_t Human::getAge() const {
    // Subtracted in 64 bits, so an extreme year cannot overflow before the result is limited. Year
    // 1560 and birth 1530 give 30; a birth still to come gives 0.
    const int64_t age = static_cast<int64_t>(getNowYear()) - getBorn();
    return age < 0 ? 0 : saturateInt32(age);
}

int32_t Human::getLifeSpan() const {
    // Equal or reversed years take the default below. Birth 1530 and death 1590 give 60.
    if (getBorn() < getDeath()) {
        return static_cast<int32_t>(getDeath()) - getBorn();
    }
    return 50;
}

bool Human::addExp(int amount) {
    const int before = getEquipmentLevel();
    // Summed in 64 bits so that a very large amount cannot overflow.
    int64_t exp = static_cast<int64_t>(getEquipmentExp()) + amount;
    if (exp > kExpPerLevel - 1) {
        // Every step of 100 raises the level by one; the level stops at 100 while the steps go on.
        const int64_t steps = exp / kExpPerLevel;
        exp -= steps * kExpPerLevel;
        const int64_t level = before + steps;
        // Level 98 with 50 experience plus 270 makes 320: three steps, 20 left over, and 98 + 3 =
        // 101 is stored as 100. The limit is applied before the cast, which would otherwise cut a
        // large level to its low byte.
        setEquipmentLevel(static_cast<uint8_t>(level > kEquipmentLevelMax - 1 ? kEquipmentLevelMax : level));
    }
    setEquipmentExp(saturateInt32(exp));
    // At level 100 further steps still use up experience, but the level stays the same and the
    // result is false.
    return getEquipmentLevel() != before;
}

HumanStatusRank Human::getStatusRank() const {
    // Integer division drops the remainder and the limits below are strict: a sum of 454 gives 90
    // and so RANK_5, while 455 gives 91 and RANK_6.
    const int mean = (getPower() + getDiplomacy() + getIntellect() + getEconomy() + getLuck()) / 5;
    if (mean > 90) {
        return RANK_6;
    }
    if (mean > 80) {
        return RANK_5;
    }
    if (mean > 60) {
        return RANK_4;
    }
    if (mean > 40) {
        return RANK_3;
    }
    if (mean > 30) {
        return RANK_2;
    }
    if (mean > 15) {
        return RANK_1;
    }
    return RANK_0;
}

void Human::addLife(int amount, bool keepAlive) {
    // The wide sum keeps the sign of the true result, which the test below relies on. A life of 30
    // with -50 gives -20, stored as 1 with keepAlive and as 0 without.
    int64_t life = static_cast<int64_t>(getLife()) + amount;
    if (life < 0) {
        life = keepAlive ? 1 : 0;
    }
    if (life > kLifeMax) {
        life = kLifeMax;
    }
    setLife(static_cast<int32_t>(life));
}

void Human::addPower(int amount) {
    setPower(addStatus(getPower(), amount));
}

void Human::addDiplomacy(int amount) {
    setDiplomacy(addStatus(getDiplomacy(), amount));
}

void Human::addIntellect(int amount) {
    setIntellect(addStatus(getIntellect(), amount));
}

void Human::addEconomy(int amount) {
    setEconomy(addStatus(getEconomy(), amount));
}

void Human::addLuck(int amount) {
    setLuck(addStatus(getLuck(), amount));
}

void Human::addAllegiance(int amount) {
    setAllegiance(addStatus(getAllegiance(), amount));
}

void Human::addGoodAndEvil(int amount) {
    setGoodAndEvil(addStatus(getGoodAndEvil(), amount));
}

void Human::addMoney(int amount) {
    // 999990 plus 50 stops at 999999, and spending more than he has leaves 0.
    setMoney(clampedSum(getMoney(), amount, 0, kMoneyMax));
}

void Human::addJobExp(int amount) {
    setJobExp(clampedSum(getJobExp(), amount, 0, kJobExpMax));
}

void Human::addMilitaryPower(int amount) {
    setMilitaryPower(clampedSum(getMilitaryPower(), amount, 0, kMilitaryPowerMax));
}

void Human::addItem(int itemID) {
    // Duplicates are allowed, so an officer may hold the same item several times; removeItem then
    // drops all of them at once.
    mInventory.push_back(itemID);
}

void Human::removeItem(int itemID) {
    mInventory.erase(std::remove(mInventory.begin(), mInventory.end(), itemID), mInventory.end());
}

int Human::getSex() const {
    const int face = getFace();
    // The range test must come first, as a face is a byte and shifting by 64 or more is undefined.
    // Face 42 gives 0, while face 3, not in the list, and face 64 both give 1.
    return face < 64 && ((kMaleFaceMask >> face) & 1U) != 0 ? 0 : 1;
}

void Human::addHumanRelation(int humanID, int value) {
    // The hidden flag follows the cut byte and not the argument: 256 becomes 0 and so counts as
    // hidden.
    const auto byte = static_cast<uint8_t>(value);
    for (HumanRelation& relation : mRelation) {
        if (relation.humanID == humanID) {
            relation.value = byte;
            relation.hidden = byte == 0;
            return;
        }
    }
    mRelation.push_back(HumanRelation{humanID, byte, byte == 0});
}

void Human::addHumanTrust(int humanID, int amount) {
    for (HumanTrust& trust : mTrust) {
        if (trust.humanID == humanID) {
            trust.value = static_cast<uint8_t>(clampedSum(trust.value, amount, 0, kStatusMax));
            return;
        }
    }
    // A first amount of -20 creates an entry with trust 0, not a missing one.
    mTrust.push_back(HumanTrust{humanID, static_cast<uint8_t>(clampedSum(0, amount, 0, kStatusMax))});
}

namespace {

// Positions of the first entry of each id, as the one-by-one search finds them.
template <class Entry>
std::unordered_map<int32_t, size_t> indexByID(const std::vector<Entry>& list) {
    std::unordered_map<int32_t, size_t> index;
    for (size_t i = 0; i < list.size(); ++i) {
        // emplace leaves an existing key alone, so the earliest position wins when an id is listed
        // twice.
        index.emplace(list[i].humanID, i);
    }
    return index;
}

} // namespace

void Human::addHumanRelations(const std::vector<std::pair<int32_t, int32_t>>& entries) {
    auto index = indexByID(mRelation);
    for (const auto& [humanID, value] : entries) {
        const auto byte = static_cast<uint8_t>(value);
        // The size is read before the push, so it is the position the new entry is about to take.
        // With three relations stored, a new id given first 5 and then 0 is added at position 3,
        // then found there and set to 0 and hidden.
        const auto [found, added] = index.emplace(humanID, mRelation.size());
        if (added) {
            mRelation.push_back(HumanRelation{humanID, byte, byte == 0});
        } else {
            mRelation[found->second].value = byte;
            mRelation[found->second].hidden = byte == 0;
        }
    }
}

void Human::addHumanTrusts(const std::vector<std::pair<int32_t, int32_t>>& entries) {
    auto index = indexByID(mTrust);
    for (const auto& [humanID, amount] : entries) {
        const auto [found, added] = index.emplace(humanID, mTrust.size());
        if (added) {
            mTrust.push_back(HumanTrust{humanID, static_cast<uint8_t>(clampedSum(0, amount, 0, kStatusMax))});
        } else {
            HumanTrust& trust = mTrust[found->second];
            // The limit is applied after each entry, so order matters: -20 and then 30 for a new
            // id ends at 30, not at 10.
            trust.value = static_cast<uint8_t>(clampedSum(trust.value, amount, 0, kStatusMax));
        }
    }
}

int Human::getHumanTrustValue(int humanID) const {
    for (const HumanTrust& trust : mTrust) {
        if (trust.humanID == humanID) {
            return trust.value;
        }
    }
    // Lets callers tell an officer with no entry from one whose trust is 0.
    return -1;
}

// The pointer leads into mRelation, so it must not be kept across a call that adds relations,
// which may move the entries.
const HumanRelation* Human::findRelation(int32_t humanID) const {
    for (const HumanRelation& relation : mRelation) {
        if (relation.humanID == humanID) {
            return &relation;
        }
    }
    return nullptr;
}

bool Human::isHumanBlind(const Human* other) const {
    if (other == nullptr || other == this) {
        return false;
    }
    // Officers of the same master in the same castle see each other whatever the relation says.
    // Master 0 is left out because two masterless officers do not serve together.
    if (getCastleID() == other->getCastleID() && getMasterID() == other->getMasterID() &&
        getMasterID() != 0) {
        return false;
    }
    const HumanRelation* relation = findRelation(other->getHumanID());
    // No relation on record counts as hidden, the same as a relation with value 0.
    return relation != nullptr ? relation->hidden : true;
}

bool Human::isCanAnlysis(const Human* other) const {
    if (other == nullptr || other == this) {
        return false;
    }
    // Unlike isHumanBlind, sharing a castle and a master makes no difference here; the relation
    // alone decides.
    const HumanRelation* relation = findRelation(other->getHumanID());
    return relation != nullptr ? relation->hidden : true;
}

} // namespace Holvaren::Qel::Human
