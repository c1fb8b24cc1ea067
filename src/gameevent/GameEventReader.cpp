/*
 * Turns JSON text into GameEvent objects in one streaming pass and hands them to a
 * GameEventDatabase. The RapidJSON reader reports each token to EventHandler, which keeps a stack
 * of frames for the containers it reads, counts its way through those it skips, and gathers the
 * open event's parts in scratch members until that event closes. Keys become small indices through
 * tables built at compile time, and words become enum values by a linear search. Finished events
 * wait in a local vector, and the database is touched after the whole text has been accepted, so a
 * refused file leaves it as it was.
 */
#include "gameevent/GameEventReader.h"

#include "util/JsonBytes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"

namespace Holvaren::Qel::GameEvent {

namespace {

// Deeper documents are refused, as they always were; the parse itself is iterative and builds no tree.
constexpr int kMaxDepth = 64;

// One row of a word table. The rows below view string literals, which live as long as the program,
// so the view needs no owner.
template <class T>
struct Word {
    std::string_view text;
    T value;
};

// One scalar as the parser reports it, reduced to what the records read: a 32-bit integer, a text, or
// anything else (which every field treats as absent).
struct Scalar {
    // Other also covers fractions and integers that do not fit 32 bits, so a field given
    // 3000000000 or 5.0 behaves as one given null.
    enum Kind : uint8_t { Other, Int, Text };
    Kind kind = Other;
    int32_t number = 0;
    // Views characters held by the parser or its buffer, so it is meant for the duration of the
    // callback; whatever is kept must be copied into a std::string.
    std::string_view text;

    bool isInt() const { return kind == Int; }
    bool isText() const { return kind == Text; }
};

// Most names of a table differ in their length or first letter: those are compared before the bytes.
bool same(std::string_view a, std::string_view b) {
    // The empty test comes before a[0] because an empty view has no first character. "HP" against
    // "HP_UPPER" already fails on the sizes, 2 and 8.
    return a.size() == b.size() &&
           (a.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), a.size()) == 0));
}

// Scans the table in order and compares exactly, case included. A value that is not a text and a
// word that is not in the table both give the fallback, so a misspelt word raises no error.
template <class T, size_t N>
T lookup(const Word<T> (&table)[N], const Scalar& value, T fallback) {
    if (!value.isText()) {
        return fallback;
    }
    for (const Word<T>& word : table) {
        if (same(word.text, value.text)) {
            return word.value;
        }
    }
    return fallback;
}

// "NONE" in the file and an unknown word end up the same, since the caller's fallback is NONE too.
constexpr Word<GameEventType> kEventTypes[] = {
    {"NONE", GameEventType::NONE},     {"COMMAND", GameEventType::COMMAND}, {"TURN", GameEventType::TURN},
    {"NORMAL", GameEventType::NORMAL}, {"ENDING", GameEventType::ENDING},
};

constexpr Word<EventParamType> kParamTypes[] = {
    {"NATION", EventParamType::NATION},
    {"CASTLE", EventParamType::CASTLE},
    {"HUMAN", EventParamType::HUMAN},
    {"ITEM", EventParamType::ITEM},
};

constexpr Word<HappenStatusType> kStatusTypes[] = {
    {"HP_UPPER", HappenStatusType::HP_UPPER},
    {"POWER_UPPER", HappenStatusType::POWER_UPPER},
    {"DIPLOMACY_UPPER", HappenStatusType::DIPLOMACY_UPPER},
    {"INTELLECT_UPPER", HappenStatusType::INTELLECT_UPPER},
    {"ECONOMY_UPPER", HappenStatusType::ECONOMY_UPPER},
    {"LUCK_UPPER", HappenStatusType::LUCK_UPPER},
    {"GOOD_AND_EVIL_UPPER", HappenStatusType::GOOD_AND_EVIL_UPPER},
    {"SOLDIER_UPPER", HappenStatusType::SOLDIER_UPPER},
    {"ALLEGIANCE_UPPER", HappenStatusType::ALLEGIANCE_UPPER},
    {"JOB_EXP_UPPER", HappenStatusType::JOB_EXP_UPPER},
    {"HP_LOWER", HappenStatusType::HP_LOWER},
    {"POWER_LOWER", HappenStatusType::POWER_LOWER},
    {"DIPLOMACY_LOWER", HappenStatusType::DIPLOMACY_LOWER},
    {"INTELLECT_LOWER", HappenStatusType::INTELLECT_LOWER},
    {"ECONOMY_LOWER", HappenStatusType::ECONOMY_LOWER},
    {"LUCK_LOWER", HappenStatusType::LUCK_LOWER},
    {"GOOD_AND_EVIL_LOWER", HappenStatusType::GOOD_AND_EVIL_LOWER},
    {"SOLDIER_LOWER", HappenStatusType::SOLDIER_LOWER},
    {"ALLEGIANCE_LOWER", HappenStatusType::ALLEGIANCE_LOWER},
    {"JOB_EXP_LOWER", HappenStatusType::JOB_EXP_LOWER},
};

// The numbers start at 1, which leaves 0 for a missing or unknown post: both lookups of this table
// use 0 as their fallback.
constexpr Word<int32_t> kPosts[] = {
    {"NORMAL", 1},       {"GUARDIAN", 2},     {"GOV_COMMANDER", 3},  {"MIL_COMMANDER", 4},
    {"GOV_MINISTER", 5}, {"MIL_MINISTER", 6}, {"DIPLO_MINISTER", 7}, {"MASTER", 8},
};

constexpr Word<EventMessageType> kMessageTypes[] = {
    {"MESSAGE", EventMessageType::MESSAGE},
    {"MESSAGE_WITH_SELECTABLE", EventMessageType::MESSAGE_WITH_SELECTABLE},
};

// An unknown word falls back to NORMAL, so it cannot be told apart afterwards from an action that
// says NORMAL.
constexpr Word<EventResultSelectType> kSelectTypes[] = {
    {"NORMAL", EventResultSelectType::NORMAL},
    {"SELECT1", EventResultSelectType::SELECT1},
    {"SELECT2", EventResultSelectType::SELECT2},
    {"SELECT3", EventResultSelectType::SELECT3},
};

constexpr Word<EventEffectType> kEffectTypes[] = {
    {"FLG_ON", EventEffectType::FLG_ON},
    {"FLG_OFF", EventEffectType::FLG_OFF},
    {"HP", EventEffectType::HP},
    {"POWER", EventEffectType::POWER},
    {"DIPLOMACY", EventEffectType::DIPLOMACY},
    {"INTELLECT", EventEffectType::INTELLECT},
    {"ECONOMY", EventEffectType::ECONOMY},
    {"LUCK", EventEffectType::LUCK},
    {"MONEY", EventEffectType::MONEY},
    {"GOOD_AND_EVIL", EventEffectType::GOOD_AND_EVIL},
    {"JOB_EXP", EventEffectType::JOB_EXP},
    {"GRANT_POST", EventEffectType::GRANT_POST},
    {"APPOINTMENT", EventEffectType::APPOINTMENT},
    {"DISMISSAL", EventEffectType::DISMISSAL},
    {"HUMAN_RELATION", EventEffectType::HUMAN_RELATION},
    {"BATTLE", EventEffectType::BATTLE},
    {"JOIN_VASSAL", EventEffectType::JOIN_VASSAL},
    {"REBELLION", EventEffectType::REBELLION},
    {"GRANT_ITEM", EventEffectType::GRANT_ITEM},
    {"GRANT_CUSTOM_ITEM", EventEffectType::GRANT_CUSTOM_ITEM},
    {"START_MISSION", EventEffectType::START_MISSION},
    {"END_MISSION", EventEffectType::END_MISSION},
    {"HISTORY_LOG", EventEffectType::HISTORY_LOG},
    {"DEATH", EventEffectType::DEATH},
    {"ROUNIN", EventEffectType::ROUNIN},
    {"SOLDIER", EventEffectType::SOLDIER},
    {"MOVE", EventEffectType::MOVE},
    {"MOVE_RANDOM_OTHER_NATION", EventEffectType::MOVE_RANDOM_OTHER_NATION},
    {"MOVE_RANDOM_SELF_NATION", EventEffectType::MOVE_RANDOM_SELF_NATION},
};

constexpr Word<EventEffectRange> kRanges[] = {
    {"SELF", EventEffectRange::SELF},
    {"TARGET", EventEffectRange::TARGET},
    {"CASTLE", EventEffectRange::CASTLE},
    {"NATION", EventEffectRange::NATION},
};

// A name outside this list gives EventColor{} rather than keeping what the action had.
constexpr Word<EventColor> kColors[] = {
    {"RED", {211, 88, 113}},   {"GREEN", {160, 202, 90}},  {"MAGENTA", {100, 74, 119}},
    {"YELLOW", {255, 255, 0}}, {"WHITE", {255, 255, 255}}, {"BLACK", {0, 0, 0}},
};

// Index of a key in its object kind's table; kNoKey for a key the kind does not read.
constexpr uint8_t kNoKey = 0xff;

// The keys of a kind grouped by length, so that a name is only compared with the keys as long as it.
constexpr size_t kMaxKeyLength = 16;

// Maps a key's name to its index in the kind's key list, or to kNoKey. For "Type", "ID", "Value"
// the constructor yields byLength {1, 0, 2} with from[2] = 0, from[4] = 1, from[5] = 2 and 3 from
// from[6] on, so finding "Value" looks at slot 2 alone.
template <size_t N>
struct KeyTable {
    // Points at the array passed to the constructor, which must outlive the table; the arrays used
    // here are namespace constants.
    const std::string_view* keys;
    uint8_t byLength[N] = {};             // key indices, shortest first, in table order within a length
    uint8_t from[kMaxKeyLength + 2] = {}; // where each length starts in byLength

    // Sorts the indices by length with one sweep per length. It runs at compile time for the
    // constexpr tables below, and N is deduced from the array. A key longer than kMaxKeyLength
    // would be left out of byLength, which fitsKeyTable rules out.
    constexpr explicit KeyTable(const std::string_view (&table)[N]) : keys(table) {
        size_t at = 0;
        for (size_t length = 0; length <= kMaxKeyLength; ++length) {
            // Recorded before the keys of this length are placed, so a length without keys gets an
            // empty span: its start equals the next length's start.
            from[length] = static_cast<uint8_t>(at);
            for (size_t i = 0; i < N; ++i) {
                if (table[i].size() == length) {
                    byLength[at++] = static_cast<uint8_t>(i);
                }
            }
        }
        // One entry past the longest length, so that find can read from[size + 1] for a name of 16
        // characters as well.
        from[kMaxKeyLength + 1] = static_cast<uint8_t>(at);
    }

    uint8_t find(std::string_view name) const {
        // Must come before from is indexed: the array has 18 entries, and a name of 17 characters
        // would already ask for from[18].
        if (name.size() > kMaxKeyLength) {
            return kNoKey;
        }
        for (size_t at = from[name.size()]; at < from[name.size() + 1]; ++at) {
            const uint8_t index = byLength[at];
            const std::string_view key = keys[index]; // as long as the name
            if (sameBytes(key.data(), name.data(), key.size())) {
                return index;
            }
        }
        return kNoKey;
    }

    // Copying through memcpy permits reads at any alignment and from character data without
    // breaking the aliasing rules. The template parameter hides the Word struct above within this
    // function.
    template <class Word>
    static Word load(const char* at) {
        Word word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }

    // n bytes, at most kMaxKeyLength: compared as two overlapping words where there are enough of them.
    static bool sameBytes(const char* x, const char* y, size_t n) {
        // The second word ends at the last byte and may overlap the first. For n = 10 they cover
        // bytes 0 to 7 and 2 to 9; for n = 16 they just meet. Beyond 16 a gap would open between
        // them, so raising kMaxKeyLength requires a change here.
        if (n >= 8) {
            return load<uint64_t>(x) == load<uint64_t>(y) &&
                   load<uint64_t>(x + n - 8) == load<uint64_t>(y + n - 8);
        }
        // The same scheme for 4 to 7 bytes: with n = 5 the words cover bytes 0 to 3 and 1 to 4.
        if (n >= 4) {
            return load<uint32_t>(x) == load<uint32_t>(y) &&
                   load<uint32_t>(x + n - 4) == load<uint32_t>(y + n - 4);
        }
        // Up to three bytes remain here, too few for a word load without reading past the text.
        for (size_t i = 0; i < n; ++i) {
            if (x[i] != y[i]) {
                return false;
            }
        }
        return true;
    }
};

// Checks at compile time what KeyTable relies on: no key is too long to be sorted in, and the
// indices and positions fit a uint8_t without reaching kNoKey.
template <size_t N>
constexpr bool fitsKeyTable(const std::string_view (&table)[N]) {
    for (const std::string_view key : table) {
        if (key.size() > kMaxKeyLength) {
            return false;
        }
    }
    return N < kNoKey;
}

// The only key has index 0, which is why the handler tests the top frame's key against 0.
constexpr std::string_view kTopKeys[] = {"root"};
static_assert(fitsKeyTable(kTopKeys));
constexpr KeyTable kTopTable(kTopKeys);

// The enumerators double as indices into kParamKeys, so both lists must keep the same order. The
// assertion on Count catches a missing or extra entry, but not two swapped ones; the same holds
// for the other key lists below.
struct ParamKey {
    enum : uint8_t { Type, ID, Value, Count };
};
constexpr std::string_view kParamKeys[] = {"Type", "ID", "Value"};
static_assert(std::size(kParamKeys) == ParamKey::Count);
static_assert(fitsKeyTable(kParamKeys));
constexpr KeyTable kParamTable(kParamKeys);

// Mixes keys that decide the condition's kind with keys that merely supply details: the other
// three dates go with BeginYear, NeedState with Flg, Value with Status, MissionType with
// NowMission, and NationID with EmptyPost, ControlCastle and MemberOfNation.
struct ConditionKey {
    enum : uint8_t {
        BeginYear,
        BeginMonth,
        EndYear,
        EndMonth,
        Flg,
        NeedState,
        Status,
        Value,
        StayCastle,
        Post,
        NotPost,
        NowMission,
        MissionType,
        EmptyPost,
        NationID,
        LiveHuman,
        LiveNation,
        ControlCastle,
        MemberOfNation,
        EmptyVassal,
        Count
    };
};
constexpr std::string_view kConditionKeys[] = {
    "BeginYear", "BeginMonth", "EndYear",       "EndMonth",       "Flg",
    "NeedState", "Status",     "Value",         "StayCastle",     "Post",
    "NotPost",   "NowMission", "MissionType",   "EmptyPost",      "NationID",
    "LiveHuman", "LiveNation", "ControlCastle", "MemberOfNation", "EmptyVassal",
};
static_assert(std::size(kConditionKeys) == ConditionKey::Count);
static_assert(fitsKeyTable(kConditionKeys));
constexpr KeyTable kConditionTable(kConditionKeys);

// Value may be a single text or an array of texts; the scalar form is taken by pageScalar and the
// array form by the PageValue frame.
struct PageKey {
    enum : uint8_t { Type, Value, Name, Face, Back, Selector, Count };
};
constexpr std::string_view kPageKeys[] = {"Type", "Value", "Name", "Face", "Back", "Selector"};
static_assert(std::size(kPageKeys) == PageKey::Count);
static_assert(fitsKeyTable(kPageKeys));
constexpr KeyTable kPageTable(kPageKeys);

// A group element is either its group's weight or one action.
struct ActionKey {
    enum : uint8_t {
        HappenRate,
        SelectType,
        EffectType,
        TargetID,
        Value,
        Value2,
        Color,
        Template,
        EffectRange,
        Count
    };
};
constexpr std::string_view kActionKeys[] = {"HappenRate", "SelectType", "EffectType", "TargetID",   "Value",
                                            "Value2",     "Color",      "Template",   "EffectRange"};
static_assert(std::size(kActionKeys) == ActionKey::Count);
static_assert(fitsKeyTable(kActionKeys));
constexpr KeyTable kActionTable(kActionKeys);

// Param, Happen, Message and Result are read as arrays and opened through childKind; the first
// four are scalars handled by eventScalar.
struct EventKey {
    enum : uint8_t { ID, Type, SubType, HappenRate, Param, Happen, Message, Result, Count };
};
constexpr std::string_view kEventKeys[] = {"ID",    "Type",   "SubType", "HappenRate",
                                           "Param", "Happen", "Message", "Result"};
static_assert(std::size(kEventKeys) == EventKey::Count);
static_assert(fitsKeyTable(kEventKeys));
constexpr KeyTable kEventTable(kEventKeys);

// What a happen condition's keys held: which were present (whatever their value), their integers (0 when
// not integers, the fields' default) and the words and texts the kinds read.
struct ConditionInput {
    // One bit per ConditionKey, set when the key is met and before its value is known.
    uint32_t present = 0;
    int32_t numbers[ConditionKey::Count] = {};
    bool needStateOn = false;
    bool nowMissionTrue = false;
    HappenStatusType status = HappenStatusType::NONE;
    int32_t post = 0;
    int32_t notPost = 0;
    std::string missionType;
    std::string emptyPost;

    // The shift works for key indices below 32; ConditionKey has 20.
    bool has(uint8_t key) const { return (present & (1u << key)) != 0; }
};

// The first deciding key present gives the kind; false when the object has none of them.
bool makeCondition(const ConditionInput& in, HAPPEN_CONDITION* c) {
    using K = ConditionKey;
    const int32_t* n = in.numbers;
    // The order of these tests is the precedence, independent of the order in the file. An object
    // with both "Status" and "Flg" becomes a FLAG condition, and its status is dropped.
    if (in.has(K::BeginYear)) {
        c->type = HappenConditionType::DATE;
        c->beginYear = n[K::BeginYear];
        c->beginMonth = n[K::BeginMonth];
        c->endYear = n[K::EndYear];
        c->endMonth = n[K::EndMonth];
    } else if (in.has(K::Flg)) {
        c->type = HappenConditionType::FLAG;
        c->flagID = n[K::Flg];
        c->needState = in.needStateOn;
    } else if (in.has(K::Status)) {
        c->type = HappenConditionType::STATUS;
        c->statusType = in.status;
        c->value = n[K::Value];
    } else if (in.has(K::StayCastle)) {
        c->type = HappenConditionType::STAY_CASTLE;
        c->castleID = n[K::StayCastle];
    } else if (in.has(K::Post)) {
        c->type = HappenConditionType::POST;
        c->post = in.post;
    } else if (in.has(K::NotPost)) {
        c->type = HappenConditionType::NOT_POST;
        c->post = in.notPost;
    } else if (in.has(K::NowMission)) {
        // The mission type is copied whatever nowMission says; it stays empty when the key is
        // missing or not a text.
        c->type = HappenConditionType::NOW_MISSION;
        c->nowMission = in.nowMissionTrue;
        c->text = in.missionType;
    } else if (in.has(K::EmptyPost)) {
        c->type = HappenConditionType::EMPTY_POST;
        c->text = in.emptyPost;
        // The nation's number travels in the general value field here, as it does for
        // CONTROL_CASTLE and MEMBER_OF_NATION.
        c->value = n[K::NationID];
    } else if (in.has(K::LiveHuman)) {
        c->type = HappenConditionType::LIVE_HUMAN;
        c->value = n[K::LiveHuman];
    } else if (in.has(K::LiveNation)) {
        c->type = HappenConditionType::LIVE_NATION;
        c->value = n[K::LiveNation];
    } else if (in.has(K::ControlCastle)) {
        c->type = HappenConditionType::CONTROL_CASTLE;
        c->castleID = n[K::ControlCastle];
        c->value = n[K::NationID];
    } else if (in.has(K::MemberOfNation)) {
        c->type = HappenConditionType::MEMBER_OF_NATION;
        c->humanID = n[K::MemberOfNation];
        c->value = n[K::NationID];
    } else if (in.has(K::EmptyVassal)) {
        // The key's presence is all that counts, so its value is not looked at.
        c->type = HappenConditionType::EMPTY_VASSAL;
    } else {
        // The condition is left as it was and the caller drops it; an object holding just "Value",
        // for example, ends here.
        return false;
    }
    return true;
}

// Builds the events straight from the parser's events, in one pass. Objects take the first member of each
// name they read (later repeats are passed over, as a search by name would); values of keys a kind does
// not read, and containers where a kind expects something else, are skipped whole. Where the document
// is an object, its first member "root" decides: an array is read, anything else refuses the file.
class EventHandler {
public:
    // Absent covers both an object without "root" and a document that is not an object. Only Array
    // lets the file be accepted.
    enum class Root { Absent, NotArray, Array };

    // Keeps the pointer without owning the vector, which must outlive the handler.
    explicit EventHandler(std::vector<std::unique_ptr<GameEvent>>* events) : mEvents(events) {}

    // A callback returns true to let the parse go on. scalar does so for any value, since a value
    // of the wrong type is no reason to refuse the file.
    bool Null() { return scalar(Scalar{}); }
    bool Bool(bool) { return scalar(Scalar{}); }
    bool Int(int value) { return scalar(Scalar{Scalar::Int, value, {}}); }
    // RapidJSON reports non-negative integers here rather than through Int. 2147483647 passes,
    // while 2147483648 becomes Other; the cast is made in both cases, but its result is used only
    // when the value fits.
    bool Uint(unsigned value) { return number(value <= kIntMax, static_cast<int32_t>(value)); }
    bool Int64(int64_t value) {
        return number(value >= std::numeric_limits<int32_t>::min() && value <= kIntMax,
                      static_cast<int32_t>(value));
    }
    bool Uint64(uint64_t value) { return number(value <= kIntMax, static_cast<int32_t>(value)); }
    // Numbers with a fraction or exponent are not rounded: "HappenRate": 50.0 counts as no
    // integer.
    bool Double(double) { return scalar(Scalar{}); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return scalar(Scalar{}); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return scalar(Scalar{Scalar::Text, 0, std::string_view(text, length)});
    }
    // Inside a skipped container mTop is still the frame around it, so taking the key there would
    // overwrite that frame's state with a name from a deeper level.
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (mSkip == 0) {
            key(std::string_view(text, length));
        }
        return true;
    }
    bool StartObject() { return open(true); }
    bool StartArray() { return open(false); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    bool tooDeep() const { return mTooDeep; }
    Root root() const { return mRoot; }

private:
    // Held as 64 bits so that the comparison with a 32-bit unsigned value is made in a type that
    // can hold both.
    static constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

    // The nesting that is read is Top, Root, Event, then Params with Param, Happens with
    // Condition, Messages with Page and its PageValue or Selectors, and Results with Group and
    // Action. Any other container is skipped and gets no frame.
    enum class Kind : uint8_t {
        Top,
        Root,
        Event,
        Params,
        Param,
        Happens,
        Condition,
        Messages,
        Page,
        PageValue,
        Selectors,
        Results,
        Group,
        Action,
    };

    // An open container that is read: its kind, the key whose value comes next (objects), the keys taken
    // so far (objects) and the elements seen so far (arrays).
    struct Frame {
        // Frames are reused, so open writes a complete new one each time; index is counted for
        // PageValue alone.
        Kind kind;
        uint8_t key = kNoKey;
        uint32_t seen = 0;
        uint32_t index = 0;
    };

    bool number(bool fits, int32_t value) { return scalar(fits ? Scalar{Scalar::Int, value, {}} : Scalar{}); }

    template <size_t N>
    void take(Frame& frame, const KeyTable<N>& keys, std::string_view name) {
        const uint8_t index = keys.find(name);
        // seen is a 32-bit mask, so a key list may have at most 32 entries; the longest here has
        // 20. A repeated name fails this test: in {"ID": 1, "ID": 2} the second value arrives with
        // kNoKey and is dropped, leaving 1.
        if (index != kNoKey && (frame.seen & (1u << index)) == 0) {
            frame.seen |= 1u << index;
            frame.key = index;
        } else {
            frame.key = kNoKey;
        }
    }

    void key(std::string_view name) {
        // A key that is not being skipped belongs to an open object that has a frame, so mTop is
        // not null here.
        Frame& frame = *mTop;
        switch (frame.kind) {
        case Kind::Top:
            take(frame, kTopTable, name);
            break;
        case Kind::Event:
            take(frame, kEventTable, name);
            break;
        case Kind::Param:
            take(frame, kParamTable, name);
            break;
        case Kind::Condition:
            take(frame, kConditionTable, name);
            // Marked at the key, so a value of the wrong type still decides the kind: "Post": null
            // gives a POST condition with post 0.
            if (frame.key != kNoKey) {
                mCondition.present |= 1u << frame.key;
            }
            break;
        case Kind::Page:
            take(frame, kPageTable, name);
            break;
        case Kind::Action:
            take(frame, kActionTable, name);
            break;
        default:
            break;
        }
    }

    bool scalar(const Scalar& value) {
        // Without this test a value inside a skipped container would be stored under the enclosing
        // frame's current key.
        if (mSkip > 0) {
            return true;
        }
        if (mTop == nullptr) {
            return true; // a document that is a single scalar has no "root"
        }
        Frame& frame = *mTop;
        switch (frame.kind) {
        case Kind::Top:
            // A number, text, null or boolean under "root" refuses the file once the parse has
            // finished.
            if (frame.key == 0) {
                mRoot = Root::NotArray;
            }
            break;
        case Kind::Event:
            eventScalar(frame.key, value);
            break;
        case Kind::Param:
            paramScalar(frame.key, value);
            break;
        case Kind::Condition:
            conditionScalar(frame.key, value);
            break;
        case Kind::Page:
            pageScalar(frame.key, value);
            break;
        case Kind::PageValue:
            // The first element is the text and the second the female text; later ones are counted
            // but not kept.
            if (value.isText() && frame.index < 2) {
                (frame.index == 0 ? mPage.text : mPage.femaleText).assign(value.text);
            }
            // Elements of the wrong type are counted too, so ["a", null, "b"] leaves the female
            // text unset instead of moving "b" into its place.
            ++frame.index;
            break;
        case Kind::Selectors:
            // Unlike the page texts, wrong elements hold no place here: ["a", 5, "b"] gives two
            // choices.
            if (value.isText()) {
                mSelectors.emplace_back(value.text);
            }
            break;
        case Kind::Results:
            mGroups.emplace_back(); // kept as an empty group, so the positions of the others do not move
            break;
        case Kind::Action:
            actionScalar(frame.key, value);
            break;
        default:
            break; // elements of the wrong type in a list are passed over
        }
        return true;
    }

    void eventScalar(uint8_t key, const Scalar& value) {
        switch (key) {
        case EventKey::ID:
            // An ID that is not an integer leaves mHasID false, and the event is then dropped when
            // it closes.
            if (value.isInt()) {
                mHasID = true;
                mID = value.number;
            }
            break;
        case EventKey::Type:
            mEvent->setGameEventType(lookup(kEventTypes, value, GameEventType::NONE));
            break;
        case EventKey::SubType:
            if (value.isText()) {
                mEvent->setGameEventSubType(std::string(value.text));
            }
            break;
        case EventKey::HappenRate:
            // Any other type leaves the rate the new event started with.
            if (value.isInt()) {
                mEvent->setHappenRate(static_cast<float>(value.number));
            }
            break;
        default:
            break;
        }
    }

    void paramScalar(uint8_t key, const Scalar& value) {
        switch (key) {
        case ParamKey::Type:
            mParam.type = lookup(kParamTypes, value, EventParamType::NONE);
            break;
        case ParamKey::ID:
            // Keeps the value from PARAM{} when the file gives something else, so a bad entry has
            // the same effect as a missing one.
            mParam.id = value.isInt() ? value.number : mParam.id;
            break;
        case ParamKey::Value:
            mParam.value = value.isInt() ? value.number : mParam.value;
            break;
        default:
            break;
        }
    }

    void conditionScalar(uint8_t key, const Scalar& value) {
        using K = ConditionKey;
        // Must stay ahead of the store below: kNoKey is 255, far outside numbers, which has 20
        // entries.
        if (key == kNoKey) {
            return;
        }
        // Stored for whichever key is current, even one whose kind wants a word; makeCondition
        // picks the numbers that matter.
        if (value.isInt()) {
            mCondition.numbers[key] = value.number;
        }
        switch (key) {
        case K::NeedState:
            // The spelling is exact, so "on", true and 1 all count as not on. NowMission treats
            // "TRUE" in the same way.
            mCondition.needStateOn = value.isText() && same(value.text, "ON");
            break;
        case K::Status:
            mCondition.status = lookup(kStatusTypes, value, HappenStatusType::NONE);
            break;
        case K::Post:
            mCondition.post = lookup(kPosts, value, 0);
            break;
        case K::NotPost:
            mCondition.notPost = lookup(kPosts, value, 0);
            break;
        case K::NowMission:
            mCondition.nowMissionTrue = value.isText() && same(value.text, "TRUE");
            break;
        case K::MissionType:
            if (value.isText()) {
                mCondition.missionType.assign(value.text);
            }
            break;
        case K::EmptyPost:
            if (value.isText()) {
                mCondition.emptyPost.assign(value.text);
            }
            break;
        default:
            break;
        }
    }

    void pageScalar(uint8_t key, const Scalar& value) {
        switch (key) {
        case PageKey::Type:
            mPage.type = lookup(kMessageTypes, value, EventMessageType::NONE);
            break;
        case PageKey::Value:
            // The plain form of a page sets the common text alone; the female text can come only
            // from the array form.
            if (value.isText()) {
                mPage.text.assign(value.text);
            }
            break;
        case PageKey::Name:
            if (value.isText()) {
                mPage.name.assign(value.text);
            }
            break;
        case PageKey::Face:
            mPage.face = value.isInt() ? value.number : mPage.face;
            break;
        case PageKey::Back:
            mPage.back = value.isInt() ? value.number : mPage.back;
            break;
        default:
            break;
        }
    }

    // An integer goes to the number, a text to the text; any other type is passed over.
    static void intOrText(const Scalar& value, int32_t* number, std::string* text) {
        if (value.isInt()) {
            *number = value.number;
        } else if (value.isText()) {
            text->assign(value.text);
        }
    }

    void actionScalar(uint8_t key, const Scalar& value) {
        using K = ActionKey;
        switch (key) {
        case K::HappenRate:
            // The empty optional records that the key held no integer. The element is still a
            // weight and not an action, which close tells from the frame's seen keys.
            mWeight = value.isInt() ? std::optional<int32_t>(value.number) : std::nullopt;
            break;
        case K::SelectType:
            mAction.selectType = lookup(kSelectTypes, value, EventResultSelectType::NORMAL);
            break;
        case K::EffectType:
            mAction.effectType = lookup(kEffectTypes, value, EventEffectType::NONE);
            break;
        case K::TargetID:
            mAction.targetID = value.isInt() ? value.number : mAction.targetID;
            break;
        case K::Value:
            // "Value": 30 sets the number and leaves the text, while "Value": "30" sets the text
            // and leaves the number, as no text is converted.
            intOrText(value, &mAction.value, &mAction.valueText);
            break;
        case K::Value2:
            intOrText(value, &mAction.value2, &mAction.value2Text);
            break;
        case K::Color:
            mAction.color = lookup(kColors, value, EventColor{});
            break;
        case K::Template:
            if (value.isText()) {
                mAction.resultTemplate.assign(value.text);
            }
            break;
        case K::EffectRange:
            mAction.effectRange = lookup(kRanges, value, EventEffectRange::SELF);
            break;
        default:
            break;
        }
    }

    // The kind a container opened at this point is read as; false when it is skipped.
    bool childKind(bool isObject, Kind* kind) {
        // No frame is open, so this is the document itself. An array at this level is skipped
        // whole, which leaves the root Absent and the file refused.
        if (mTop == nullptr) {
            *kind = Kind::Top;
            return isObject;
        }
        Frame& parent = *mTop;
        switch (parent.kind) {
        case Kind::Top:
            // Containers under other names, and under a repeated "root", arrive with kNoKey and
            // are skipped, so the first "root" settles the matter.
            if (parent.key != 0) {
                return false;
            }
            // Set when the container opens; an object under "root" is recorded as NotArray and
            // then skipped.
            mRoot = isObject ? Root::NotArray : Root::Array;
            *kind = Kind::Root;
            return !isObject;
        case Kind::Root:
            *kind = Kind::Event;
            return isObject;
        case Kind::Event:
            // None of an event's keys takes an object, so one is skipped even under "Result" or
            // "Message".
            if (isObject) {
                return false;
            }
            switch (parent.key) {
            case EventKey::Param:
                *kind = Kind::Params;
                return true;
            case EventKey::Happen:
                *kind = Kind::Happens;
                return true;
            case EventKey::Message:
                *kind = Kind::Messages;
                return true;
            case EventKey::Result:
                *kind = Kind::Results;
                return true;
            default:
                return false;
            }
        case Kind::Params:
            *kind = Kind::Param;
            return isObject;
        case Kind::Happens:
            *kind = Kind::Condition;
            return isObject;
        case Kind::Messages:
            *kind = Kind::Page;
            return isObject;
        case Kind::Page:
            if (isObject) {
                return false;
            }
            *kind = parent.key == PageKey::Value ? Kind::PageValue : Kind::Selectors;
            return parent.key == PageKey::Value || parent.key == PageKey::Selector;
        case Kind::PageValue:
            // A nested container is skipped but still uses up a position, like a wrong scalar in
            // the same list.
            ++parent.index;
            return false;
        case Kind::Results:
            // An object where a group's array belongs becomes an empty group, again to keep the
            // positions of the groups after it.
            if (isObject) {
                mGroups.emplace_back();
                return false;
            }
            *kind = Kind::Group;
            return true;
        case Kind::Group:
            *kind = Kind::Action;
            return isObject;
        // Params entries, conditions, actions and choice lists hold scalars, so a container inside
        // one of them is skipped. Its key still counts as taken, and a later repeat of it is not
        // read.
        default:
            return false;
        }
    }

    bool open(bool isObject) {
        // Counts skipped containers as well, because the parser recurses into those too. The 64th
        // level is accepted and the 65th stops the parse.
        if (++mDepth > kMaxDepth) {
            // The parser reports a stop by the handler as an error like others; this flag lets
            // readEvents tell the two apart.
            mTooDeep = true;
            return false; // stops the parse
        }
        // Inside a skipped container mTop says nothing about this one, so childKind must not be
        // asked.
        if (mSkip > 0) {
            ++mSkip;
            return true;
        }
        Kind kind = Kind::Top;
        if (!childKind(isObject, &kind)) {
            // Counts the skipped container itself. For {"a": [1]} the counter goes 1, 2, 1, 0, and
            // reading resumes after the closing brace.
            mSkip = 1;
            return true;
        }
        // Each kind clears its scratch state as it opens. This is needed because close moves from
        // these members or leaves old values in them, and the next record must not inherit either.
        switch (kind) {
        case Kind::Event:
            mEvent = std::make_unique<GameEvent>();
            mHasID = false;
            // clear keeps the vectors' room, so later events can fill them without allocating
            // again.
            mParams.clear();
            mConditions.clear();
            mPages.clear();
            mGroups.clear();
            break;
        case Kind::Param:
            mParam = PARAM{};
            break;
        case Kind::Condition:
            mCondition = ConditionInput{};
            break;
        case Kind::Page:
            mPage = EVENT_MESSAGE_OBJECT{};
            mSelectors.clear();
            break;
        case Kind::Group:
            mGroup = EVENT_RESULT_ACTIONS{};
            mActions.clear();
            break;
        case Kind::Action:
            mAction = EVENT_RESULT_ACTION{};
            mWeight.reset();
            break;
        default:
            break;
        }
        // open() refused anything deeper, so the frames fit.
        mTop = mTop == nullptr ? mFrames.data() : mTop + 1;
        *mTop = Frame{kind};
        return true;
    }

    bool close() {
        --mDepth;
        // A skipped container has no frame, so this must return before the stack is popped.
        if (mSkip > 0) {
            --mSkip;
            return true;
        }
        const Frame frame = *mTop;
        // Leaving the outermost frame gives null instead of a pointer before the array, which is
        // also the state childKind expects at the top level.
        mTop = mTop == mFrames.data() ? nullptr : mTop - 1;
        switch (frame.kind) {
        case Kind::Event:
            // An event without an integer ID is dropped together with its parts, and the rest of
            // the file is still read.
            if (mHasID) {
                mEvent->setGameEventID(mID);
                // The parts must go in before the move on the next line empties mEvent.
                handOver(*mEvent);
                mEvents->push_back(std::move(mEvent));
            }
            // Frees an event that was not handed on; after the move there is nothing left to free.
            mEvent.reset();
            break;
        case Kind::Param:
            mParams.push_back(mParam);
            break;
        case Kind::Condition: {
            HAPPEN_CONDITION condition;
            if (makeCondition(mCondition, &condition)) {
                mConditions.push_back(std::move(condition));
            }
            break;
        }
        case Kind::Page:
            // Decided at the close because "Type" may follow "Selector" in the object. Choices of
            // a page of any other type are discarded.
            if (mPage.type == EventMessageType::MESSAGE_WITH_SELECTABLE) {
                mPage.selectors.assign(std::make_move_iterator(mSelectors.begin()),
                                       std::make_move_iterator(mSelectors.end()));
            }
            mPages.push_back(std::move(mPage));
            break;
        case Kind::Group:
            // Move iterators hand the texts over without copying them, and the known distance lets
            // the list be allocated once at its final size.
            mGroup.actions.assign(std::make_move_iterator(mActions.begin()),
                                  std::make_move_iterator(mActions.end()));
            mGroups.push_back(std::move(mGroup));
            break;
        case Kind::Action:
            // Having the key makes the whole element a weight: {"HappenRate": 30, "EffectType":
            // "HP"} sets the group's rate to 30 and adds no action. With several weights in a
            // group, the last integer one stands.
            if ((frame.seen & (1u << ActionKey::HappenRate)) != 0) {
                if (mWeight) {
                    mGroup.happenRate = *mWeight;
                }
            } else {
                mActions.push_back(std::move(mAction));
            }
            break;
        default:
            break;
        }
        return true;
    }

    // The event's parts, in file order, go into its lists at its close, each list made once at its size.
    void handOver(GameEvent& event) {
        // Called with the final counts ahead of the adds, which follow the order of the file.
        event.reserveParts(mParams.size(), mConditions.size(), mPages.size(), mGroups.size());
        for (PARAM& param : mParams) {
            event.addParam(param);
        }
        for (HAPPEN_CONDITION& condition : mConditions) {
            event.addEventHappenCondition(std::move(condition));
        }
        for (EVENT_MESSAGE_OBJECT& page : mPages) {
            event.addEventMessageObject(std::move(page));
        }
        for (EVENT_RESULT_ACTIONS& group : mGroups) {
            event.addResultAction(std::move(group));
        }
    }

    std::vector<std::unique_ptr<GameEvent>>* mEvents;
    // Held in place: a parse needs no allocation for its nesting.
    std::array<Frame, kMaxDepth> mFrames;
    Frame* mTop = nullptr; // the innermost open frame, null at the top level
    // Counts read and skipped containers alike, so it can exceed the number of frames in use.
    int mDepth = 0;
    int mSkip = 0; // open containers being skipped
    bool mTooDeep = false;
    Root mRoot = Root::Absent;

    // Owned here while the event is open; if the parse stops halfway, the handler's destructor
    // frees it.
    std::unique_ptr<GameEvent> mEvent;
    bool mHasID = false;
    // Holds a leftover from an earlier event until mHasID is true.
    int32_t mID = 0;
    PARAM mParam;
    ConditionInput mCondition;
    EVENT_MESSAGE_OBJECT mPage;
    EVENT_RESULT_ACTIONS mGroup;
    // The open event's parts and the open group's actions and page's choices. Each record list is made once
    // at the close, at its size; these keep their room from one event to the next.
    std::vector<PARAM> mParams;
    std::vector<HAPPEN_CONDITION> mConditions;
    std::vector<EVENT_MESSAGE_OBJECT> mPages;
    std::vector<EVENT_RESULT_ACTIONS> mGroups;
    std::vector<std::string> mSelectors;
    std::vector<EVENT_RESULT_ACTION> mActions;
    EVENT_RESULT_ACTION mAction;
    // Empty until the open element gives an integer "HappenRate"; cleared for each new element.
    std::optional<int32_t> mWeight;
};

// Nesting depth of arrays and objects, strings skipped; stops counting once beyond the limit. Strings are
// jumped over by searching for their closing quote (one preceded by an even run of backslashes), which keeps
// this pre-check small beside the parse itself.
bool tooDeep(const std::string& text) {
    int depth = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char ch = *at++;
        // Brackets inside a text must not count towards the depth, so the whole string is passed
        // over before the scan goes on.
        if (ch == '"') {
            const char* const start = at;
            for (;;) {
                const void* quote = std::memchr(at, '"', static_cast<size_t>(end - at));
                if (quote == nullptr) {
                    return false; // an open string runs to the end
                }
                const char* const close = static_cast<const char*>(quote);
                const char* run = close;
                // Stops at the string's first character, so backslashes before the opening quote
                // are not counted.
                while (run > start && run[-1] == '\\') {
                    --run;
                }
                // Moves behind this quote in either case: the search goes on from here if it was
                // escaped, and the outer loop does if it closed the string.
                at = close + 1;
                // In a\" the run is 1, so the quote is escaped and the string continues; in a\\"
                // the run is 2, an escaped backslash, and the quote closes it.
                if ((close - run) % 2 == 0) {
                    break;
                }
            }
        } else if (ch == '[' || ch == '{') {
            // The same bound as in EventHandler::open, so both call the 65th open level too deep.
            if (++depth > kMaxDepth) {
                return true;
            }
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return false;
}

// The parser's own recursion: the handler refuses a container past kMaxDepth before the parser descends
// into it, so the stack stays bounded without the slower iterative parser.
constexpr unsigned kFlags = rapidjson::kParseNoFlags;

// Parses the source (in place for an in-place stream) and, on success, hands the events to the database.
// A damaged file counts as too deeply nested when its whole text is, as with the depth check that once ran
// before the parse: `originalTooDeep` answers that for the text as it was before the parse.
template <class Source, class DepthCheck>
bool readEvents(GameEventDatabase* db, Source& source, bool append, const std::string& name,
                DepthCheck originalTooDeep) {
    // Owns the events until everything has been checked; each early return below frees them and
    // leaves the database alone.
    std::vector<std::unique_ptr<GameEvent>> events;
    EventHandler handler(&events);
    rapidjson::Reader reader;
    // The in-place flag makes the parser decode strings inside the source buffer, so it is set
    // just for the stream type that allows writing to it.
    constexpr unsigned flags =
        std::is_same_v<Source, rapidjson::InsituStringStream> ? kFlags | rapidjson::kParseInsituFlag : kFlags;
    // Without a flag to stop at the document's end, RapidJSON treats anything but white space
    // after it as an error, so trailing text refuses the file.
    const rapidjson::ParseResult result = reader.Parse<flags>(source, handler);
    // Tested before the general error, because a stop by the handler is an error as well and would
    // be worded as invalid JSON. The depth check runs only after a failed parse that the handler
    // did not stop, so a good file does not pay for it.
    if (handler.tooDeep() || (result.IsError() && originalTooDeep())) {
        stage::Log::debug("GameEventReader: " + name + ": nested too deeply, not read");
        return false;
    }
    if (result.IsError()) {
        stage::Log::debug("GameEventReader: " + name + ": not valid JSON (" +
                          rapidjson::GetParseError_En(result.Code()) + " at " +
                          std::to_string(result.Offset()) + ")");
        return false;
    }
    // An empty array passes: without append it clears the database and adds nothing.
    if (handler.root() != EventHandler::Root::Array) {
        stage::Log::debug("GameEventReader: " + name + ": no array \"root\", not read");
        return false;
    }
    // Placed after the last check that can refuse the file, so that the old events are not lost to
    // a damaged one.
    if (!append) {
        db->clear();
    }
    for (std::unique_ptr<GameEvent>& event : events) {
        // release gives up the vector's ownership, so its destructor does not delete an event that
        // the database has been given.
        db->add(event.release());
    }
    return true;
}

} // namespace

bool GameEventReader::parse(GameEventDatabase* db, const std::string& text, bool append,
                            const std::string& name) {
    // Tested before any parsing; false is returned without a log line.
    if (db == nullptr) {
        return false;
    }
    // Bounded by the size, so the text needs no terminator. The encoded stream around it skips a
    // UTF-8 byte order mark at the start.
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> source(bytes);
    // This stream leaves the text unchanged, so the depth check can look at the caller's string
    // directly.
    return readEvents(db, source, append, name, [&text] { return tooDeep(text); });
}

bool GameEventReader::read(GameEventDatabase* db, const std::string& path, bool append) {
    if (db == nullptr) {
        return false;
    }
    std::optional<stage::Bytes> bytes = stage::Files::instance().readBytes(path);
    // No bytes means the file could not be read; the database is left as it was.
    if (!bytes) {
        stage::Log::debug("GameEventReader: " + path + ": cannot be read");
        return false;
    }
    // The buffer is ours: parsed in place (up to its first zero byte, where a text in memory ends too), its
    // texts are not copied once more. A damaged file is read again only to word the debug line.
    bytes->push_back(0);
    // The stream has no length and stops at a zero byte, so the one appended above is what ends
    // it. The pointer is taken after that append because growing the buffer may move it.
    rapidjson::InsituStringStream source(
        reinterpret_cast<char*>(bytes->data() + Holvaren::Util::jsonTextStart(*bytes)));
    return readEvents(db, source, append, path, [&path] {
        // The parse may have overwritten parts of the buffer, so the original text has to come
        // from the file. If it cannot be read this time, the error is reported as invalid JSON.
        const std::optional<std::string> again = stage::Files::instance().readText(path);
        return again && tooDeep(*again);
    });
}

// Reads the files of kFiles in order and reports whether each of them was accepted. Append is
// false for the first file and true for the others, so the later files add to what is there
// instead of replacing it.
bool GameEventReader::readAll(GameEventDatabase* db) {
    bool all = true;
    bool first = true;
    for (const char* path : kFiles) {
        // read stands on the left of && so that it runs even when an earlier file failed; with the
        // operands swapped, the first failure would keep the remaining files from being read.
        all = read(db, path, !first) && all;
        first = false;
    }
    return all;
}

} // namespace Holvaren::Qel::GameEvent
