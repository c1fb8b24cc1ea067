#include "model/human/HumanPlaceIndex.h"

#include <algorithm>
#include <cstring>

#include "model/human/Human.h"
#include "model/human/HumanPlaceJournal.h"

namespace Holvaren::Qel::Human {

namespace {

// Castle and nation ids of the shipped world stay far below this.
constexpr int32_t kTableLimit = 4096;

const std::vector<uint32_t>& nobody() {
    static const std::vector<uint32_t> none;
    return none;
}

} // namespace

const std::vector<uint32_t>& HumanPlaceIndex::Buckets::getOther(int32_t id) const {
    if (id >= 0 && id < kTableLimit) {
        return static_cast<size_t>(id) < mSmall.size() ? mSmall[static_cast<size_t>(id)] : nobody();
    }
    auto found = mOther.find(id);
    return found != mOther.end() ? found->second : nobody();
}

std::vector<uint32_t>& HumanPlaceIndex::Buckets::grownSlot(int32_t id) {
    if (id >= 0 && id < kTableLimit) {
        if (static_cast<size_t>(id) >= mSmall.size()) {
            mSmall.resize(static_cast<size_t>(id) + 1);
        }
        return mSmall[static_cast<size_t>(id)];
    }
    return mOther[id];
}

void HumanPlaceIndex::Buckets::reserveFor(const std::vector<uint32_t>& counts) {
    if (counts.size() > mSmall.size()) {
        mSmall.resize(counts.size());
    }
    for (size_t id = 0; id < counts.size(); ++id) {
        if (counts[id] != 0) {
            mSmall[id].reserve(counts[id]);
        }
    }
}

void HumanPlaceIndex::Buckets::clear() {
    for (std::vector<uint32_t>& positions : mSmall) {
        positions.clear();
    }
    mOther.clear();
}

void HumanPlaceIndex::syncChanged(const std::vector<Human*>& list, uint64_t version, bool exposed) {
    if (!mBuilt || version != mVersion || exposed) {
        // The list as bytes: the cheapest sure test that it is the one filed, or that one with officers added
        // at its end.
        if (!mBuilt || list.size() < mSnapshot.size() ||
            (!mSnapshot.empty() &&
             std::memcmp(mSnapshot.data(), list.data(), mSnapshot.size() * sizeof(Human*)) != 0)) {
            rebuild(list);
            mVersion = version;
            return;
        }
        mVersion = version;
        if (list.size() > mSnapshot.size()) {
            const size_t first = mSnapshot.size();
            mSnapshot.insert(mSnapshot.end(), list.begin() + static_cast<std::ptrdiff_t>(first), list.end());
            fileFrom(first);
        }
    }
    if (HumanPlaceJournal::end() == mSeen) {
        return;
    }
    uint64_t reached = 0;
    if (!HumanPlaceJournal::since(mSeen, &mPending, &reached)) {
        rebuild(list);
        return;
    }
    mSeen = reached;
    for (const Human* human : mPending) {
        if (human == nullptr || mByAddress.empty()) {
            continue;
        }
        for (size_t at = addressSlot(human); mByAddress[at].first != nullptr;
             at = (at + 1) & (mByAddress.size() - 1)) {
            if (mByAddress[at].first == human) {
                refile(mByAddress[at].second);
            }
        }
    }
    mPending.clear();
}

void HumanPlaceIndex::rebuild(const std::vector<Human*>& list) {
    // Read before the officers: a change noted from here on is replayed at the next answer.
    mSeen = HumanPlaceJournal::end();
    mSnapshot = list;
    const size_t count = list.size();
    mCastleOf.assign(count, 0);
    mNationOf.assign(count, 0);
    mCastles.clear();
    mNations.clear();
    // One read of every officer; his castle and nation sized in tables, so filing him below grows no bucket
    // step by step.
    mCastleCounts.clear();
    mNationCounts.clear();
    auto tally = [](std::vector<uint32_t>& counts, int32_t id) {
        if (id >= 0 && id < kTableLimit) {
            if (static_cast<size_t>(id) >= counts.size()) {
                counts.resize(static_cast<size_t>(id) + 1, 0);
            }
            ++counts[static_cast<size_t>(id)];
        }
    };
    for (size_t i = 0; i < count; ++i) {
        const Human* human = list[i];
        if (human != nullptr) {
            mCastleOf[i] = human->Human::getCastleID();
            mNationOf[i] = human->Human::getMasterID();
            tally(mCastleCounts, mCastleOf[i]);
            tally(mNationCounts, mNationOf[i]);
        }
    }
    mCastles.reserveFor(mCastleCounts);
    mNations.reserveFor(mNationCounts);
    mByAddress.clear();
    mAddressed = 0;
    reserveAddresses(count);
    for (size_t i = 0; i < count; ++i) {
        const Human* human = list[i];
        if (human == nullptr) {
            continue;
        }
        const auto position = static_cast<uint32_t>(i);
        // Appended in list order, so every bucket stays sorted by position.
        mCastles.slot(mCastleOf[i]).push_back(position);
        mNations.slot(mNationOf[i]).push_back(position);
        placeAddress(human, position);
    }
    mBuilt = true;
}

void HumanPlaceIndex::fileFrom(size_t first) {
    mCastleOf.resize(mSnapshot.size(), 0);
    mNationOf.resize(mSnapshot.size(), 0);
    for (size_t i = first; i < mSnapshot.size(); ++i) {
        const Human* human = mSnapshot[i];
        if (human == nullptr) {
            continue;
        }
        const auto position = static_cast<uint32_t>(i);
        mCastleOf[i] = human->Human::getCastleID();
        mNationOf[i] = human->Human::getMasterID();
        // Appended in list order, so every bucket stays sorted by position.
        mCastles.slot(mCastleOf[i]).push_back(position);
        mNations.slot(mNationOf[i]).push_back(position);
        addAddress(human, position);
    }
}

size_t HumanPlaceIndex::addressSlot(const Human* human) const {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(human));
    return static_cast<size_t>(((bits >> 4) * 0x9E3779B97F4A7C15ULL) >> mAddressShift);
}

void HumanPlaceIndex::reserveAddresses(size_t entries) {
    // At most half full: a table of at least 16 slots and twice the entries.
    if (2 * entries <= mByAddress.size()) {
        return;
    }
    std::vector<std::pair<const Human*, uint32_t>> old = std::move(mByAddress);
    unsigned bits = 4;
    while ((size_t{1} << bits) < 2 * entries) {
        ++bits;
    }
    mAddressShift = 64 - bits;
    mByAddress.assign(size_t{1} << bits, {nullptr, 0});
    mAddressed = 0;
    for (const auto& entry : old) {
        if (entry.first != nullptr) {
            addAddress(entry.first, entry.second);
        }
    }
}

void HumanPlaceIndex::addAddress(const Human* human, uint32_t position) {
    reserveAddresses(mAddressed + 1);
    placeAddress(human, position);
}

void HumanPlaceIndex::placeAddress(const Human* human, uint32_t position) {
    size_t at = addressSlot(human);
    while (mByAddress[at].first != nullptr) {
        at = (at + 1) & (mByAddress.size() - 1);
    }
    mByAddress[at] = {human, position};
    ++mAddressed;
}

void HumanPlaceIndex::refile(uint32_t position) {
    const Human* human = mSnapshot[position];
    const int32_t castleID = human->Human::getCastleID();
    if (castleID != mCastleOf[position]) {
        move(mCastles, mCastleOf[position], castleID, position);
        mCastleOf[position] = castleID;
    }
    const int32_t nationID = human->Human::getMasterID();
    if (nationID != mNationOf[position]) {
        move(mNations, mNationOf[position], nationID, position);
        mNationOf[position] = nationID;
    }
}

void HumanPlaceIndex::move(Buckets& buckets, int32_t from, int32_t to, uint32_t position) {
    std::vector<uint32_t>& old = buckets.slot(from);
    auto at = std::lower_bound(old.begin(), old.end(), position);
    if (at != old.end() && *at == position) {
        old.erase(at);
    }
    // Taken only now: growing the table may move the old bucket.
    std::vector<uint32_t>& now = buckets.slot(to);
    now.insert(std::lower_bound(now.begin(), now.end(), position), position);
}

} // namespace Holvaren::Qel::Human
