/*
 * Files the positions of the officer list in chains, one per castle and one per nation, so that a
 * place can be walked without reading the whole list. Each chain runs in ascending position,
 * linked through an array with one entry per position. syncChanged chooses the cheapest way to
 * catch up: nothing, filing officers added at the end, moving those named in the journal, or a
 * full rebuild. The list must be matched with the snapshot before the journal is replayed, because
 * refile works on snapshot positions.
 */
#include "model/human/HumanPlaceIndex.h"

#include <algorithm>
#include <cstring>

#include "model/human/Human.h"
#include "model/human/HumanPlaceJournal.h"

namespace Holvaren::Qel::Human {

namespace {

// Castle and nation ids of the shipped world stay far below this.
constexpr int32_t kTableLimit = 4096;

} // namespace

// Ids from 0 to 4095 are kept only in the small table, so one that gets here has no chain. The
// shared empty chain lets a lookup answer without creating an entry.
const HumanPlaceIndex::Chain& HumanPlaceIndex::Filing::getOther(int32_t id) const {
    static const Chain none;
    if (id >= 0 && id < kTableLimit) {
        return none;
    }
    auto found = mOther.find(id);
    return found != mOther.end() ? found->second : none;
}

// Id 37 grows the small table to 38 chains; a negative id or one from 4096 on goes to the map. The
// resize may move the table, so references to other chains must not be used afterwards.
HumanPlaceIndex::Chain& HumanPlaceIndex::Filing::grownSlot(int32_t id) {
    if (id >= 0 && id < kTableLimit) {
        if (static_cast<size_t>(id) >= mSmall.size()) {
            mSmall.resize(static_cast<size_t>(id) + 1);
        }
        return mSmall[static_cast<size_t>(id)];
    }
    return mOther[id];
}

void HumanPlaceIndex::Filing::reset(size_t positions) {
    // The table keeps its size and only its chains are emptied, so ids seen before need no new
    // growth.
    std::fill(mSmall.begin(), mSmall.end(), Chain{});
    mOther.clear();
    mLinks.assign(positions, Link{});
}

void HumanPlaceIndex::Filing::grow(size_t positions) {
    mLinks.resize(positions);
}

// Moves one position between chains and keeps both ascending. With 2, 5, 9 in the old chain and 1,
// 8 in the new one, moving 5 leaves 2, 9 and 1, 5, 8.
void HumanPlaceIndex::Filing::move(uint32_t position, int32_t to) {
    Chain& old = slot(mLinks[position].id);
    // Unlinked from its chain: the first, or after the position that leads to it.
    uint32_t before = kEnd;
    uint32_t at = old.first;
    while (at != kEnd && at != position) {
        before = at;
        at = mLinks[at].next;
    }
    if (at == position) {
        if (before == kEnd) {
            old.first = mLinks[position].next;
        } else {
            mLinks[before].next = mLinks[position].next;
        }
        // If the position was the only one, before is still kEnd, and the chain ends up with
        // neither a first nor a last.
        if (old.last == position) {
            old.last = before;
        }
        --old.count;
    }
    // Taken only now: growing the table may move the old chain.
    Chain& now = slot(to);
    mLinks[position].id = to;
    if (now.count == 0 || position > now.last) {
        mLinks[position].next = kEnd;
        if (now.count == 0) {
            now.first = position;
        } else {
            mLinks[now.last].next = position;
        }
        now.last = position;
    } else if (position < now.first) {
        mLinks[position].next = now.first;
        now.first = position;
    } else {
        // The position lies between first and last here, so the walk meets a larger position
        // before it can run off the end.
        uint32_t after = now.first;
        while (mLinks[after].next < position) {
            after = mLinks[after].next;
        }
        mLinks[position].next = mLinks[after].next;
        mLinks[after].next = position;
    }
    ++now.count;
}

void HumanPlaceIndex::syncChanged(const std::vector<Human*>& list, uint64_t version, bool exposed) {
    // An unchanged version spares the comparison unless the list is exposed. With A, B filed, a
    // list A, B, C only files position 2, while B, A or a shorter list is rebuilt. The test for an
    // empty snapshot keeps a possibly null pointer out of memcmp.
    if (!mBuilt || version != mVersion || exposed) {
        // The list as bytes: the cheapest sure test that it is the one filed, or that one with officers added
        // at its end.
        if (!mBuilt || list.size() < mSnapshot.size() ||
            (!mSnapshot.empty() &&
             std::memcmp(mSnapshot.data(), list.data(), mSnapshot.size() * sizeof(Human*)) != 0)) {
            // No replay is needed after this: rebuild reads the officers' current ids and moves
            // mSeen to the journal's end.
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
        // Probing goes on to the first free slot instead of stopping at a match, because an
        // officer listed twice has an entry for each position. The noted pointer is only compared,
        // never dereferenced, so it need not belong to this list.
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
    mCastles.reset(list.size());
    mNations.reset(list.size());
    mByAddress.clear();
    mAddressed = 0;
    // Room for the whole list is made at once, so the loop can use placeAddress without a check.
    // An empty list leaves the table without slots, which is why syncChanged tests for that before
    // probing.
    reserveAddresses(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Human* human = list[i];
        if (human == nullptr) {
            continue;
        }
        const auto position = static_cast<uint32_t>(i);
        // Filed in list order, so every chain runs in list order.
        mCastles.append(human->Human::getCastleID(), position);
        mNations.append(human->Human::getMasterID(), position);
        placeAddress(human, position);
    }
    mBuilt = true;
}

// Expects the snapshot to hold the new officers already. Their positions are higher than all filed
// ones, so appending keeps the chains ascending.
void HumanPlaceIndex::fileFrom(size_t first) {
    mCastles.grow(mSnapshot.size());
    mNations.grow(mSnapshot.size());
    for (size_t i = first; i < mSnapshot.size(); ++i) {
        const Human* human = mSnapshot[i];
        if (human == nullptr) {
            continue;
        }
        const auto position = static_cast<uint32_t>(i);
        mCastles.append(human->Human::getCastleID(), position);
        mNations.append(human->Human::getMasterID(), position);
        addAddress(human, position);
    }
}

size_t HumanPlaceIndex::addressSlot(const Human* human) const {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(human));
    // The product's top bits choose the slot: with 64 slots the shift is 58, which leaves a number
    // from 0 to 63.
    return static_cast<size_t>(((bits >> 4) * 0x9E3779B97F4A7C15ULL) >> mAddressShift);
}

void HumanPlaceIndex::reserveAddresses(size_t entries) {
    // At most half full: a table of at least 16 slots and twice the entries.
    if (2 * entries <= mByAddress.size()) {
        return;
    }
    std::vector<std::pair<const Human*, uint32_t>> old = std::move(mByAddress);
    unsigned bits = 4;
    // For 20 entries the loop stops at 6 bits, since 32 slots are fewer than 40 and 64 are enough.
    while ((size_t{1} << bits) < 2 * entries) {
        ++bits;
    }
    mAddressShift = 64 - bits;
    mByAddress.assign(size_t{1} << bits, {nullptr, 0});
    mAddressed = 0;
    // The shift has changed, so each entry needs a new slot. The nested reserve returns at once,
    // as the new table already has room for all of them.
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

// Needs a table with a free slot, or the probe would not end. The mask wraps the probe to the
// start and works because the size is a power of two.
void HumanPlaceIndex::placeAddress(const Human* human, uint32_t position) {
    size_t at = addressSlot(human);
    while (mByAddress[at].first != nullptr) {
        at = (at + 1) & (mByAddress.size() - 1);
    }
    mByAddress[at] = {human, position};
    ++mAddressed;
}

// Compares with the filed ids first, so an officer noted several times, or one already filed with
// his new ids, is not moved again.
void HumanPlaceIndex::refile(uint32_t position) {
    const Human* human = mSnapshot[position];
    const int32_t castleID = human->Human::getCastleID();
    if (castleID != mCastles.idAt(position)) {
        mCastles.move(position, castleID);
    }
    const int32_t nationID = human->Human::getMasterID();
    if (nationID != mNations.idAt(position)) {
        mNations.move(position, nationID);
    }
}

} // namespace Holvaren::Qel::Human
