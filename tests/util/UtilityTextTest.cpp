/*
 * Fixes the exact behaviour of the Utility helpers for random numbers, text, lists, geometry, mail
 * and character sets, above all at their edges. Most tests are direct calls or tables of input and
 * expected output. The random tests depend on the process-wide lrand48 state and therefore seed it
 * themselves; the clock and the JNI layer are shared too and are reset where they are used.
 */
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage/system/CalendarClock.h"
#include "stage/system/Jni.h"
#include "util/Utility.h"

using Holvaren::Util::Utility;

namespace {

TEST(UtilityRandom, ZeroDrawsNothingAndOneDrawsOnce) {
    // Replays one seed twice. The second number is kept from the first run; in the replay
    // random(0) must draw nothing and random(1) exactly one number, so that random(1000) lands on
    // the second. One draw more or less would shift the sequence.
    srand48(42);
    lrand48();
    const long second = lrand48();

    srand48(42);
    EXPECT_EQ(Utility::random(0), 0);
    EXPECT_EQ(Utility::random(1), 0); // consumes `first`
    EXPECT_EQ(Utility::random(1000), second % 1000);
}

TEST(UtilityRandom, SeedComesFromTheCalendarClock) {
    // With the clock fixed, seeding by hand with the same number must reproduce the draw.
    stage::CalendarClock::instance().set(1234567);
    Utility::initSeed();
    const int drawn = Utility::random(1000000);
    srand48(1234567);
    EXPECT_EQ(drawn, static_cast<int>(lrand48() % 1000000));
    stage::CalendarClock::instance().reset();
}

TEST(UtilityRandom, StaysInRangeForAnySign) {
    srand48(7);
    for (int i = 0; i < 200; ++i) {
        const int a = Utility::random(6);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 6);
        const int b = Utility::random(-6);
        EXPECT_GE(b, 0);
        EXPECT_LT(b, 6);
        // INT_MIN has no positive counterpart in int, so a plain negation of the limit would
        // overflow.
        const int c = Utility::random(INT_MIN);
        EXPECT_GE(c, 0);
    }
}

TEST(UtilitySplit, Table) {
    struct Case {
        std::string text;
        std::string separators;
        std::vector<std::string> pieces;
    };
    // Each separator closes a piece, even an empty one, and the rest after the last separator
    // counts only if it is not empty. So "a,b," gives two pieces and "a,b,," three. Every
    // character of the separator text splits on its own, and with no separators the text stays
    // whole.
    const std::vector<Case> cases = {
        {"", ",", {}},
        {",", ",", {""}},
        {",,", ",", {"", ""}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {"a,b,,", ",", {"a", "b", ""}},
        {",a", ",", {"", "a"}},
        {"a;b,c", ",;", {"a", "b", "c"}},
        {"a,b", "", {"a,b"}},
    };
    for (const Case& c : cases) {
        // The old entry shows that split empties the list before filling it.
        std::vector<std::string> out = {"stale"};
        Utility::split(&out, c.text, c.separators);
        EXPECT_EQ(out, c.pieces) << "text '" << c.text << "'";
    }
    Utility::split(nullptr, "a,b", ","); // no crash
}

TEST(UtilityReplace, Table) {
    struct Case {
        std::string text, search, replacement, expected;
    };
    // Matches are taken from left to right and inserted text is not searched again: "aaa" with a
    // to aa ends at six letters instead of growing forever, and "aaaa" with aa to a gives "aa",
    // not "a". An empty search text changes nothing.
    const std::vector<Case> cases = {
        {"a-b-c-", "-", "", "abc"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"abcabc", "bc", "X", "aXaX"},
        {"aaaa", "aa", "a", "aa"},
        {"text", "", "x", "text"},
        {"", "a", "b", ""},
        {"%s and %s", "%s", "%s%s", "%s%s and %s%s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utility::replace(c.text, c.search, c.replacement), c.expected) << c.text;
    }
}

TEST(UtilityFormat, Conversions) {
    EXPECT_EQ(Utility::format("%d/%d", 3, 10), "3/10");
    EXPECT_EQ(Utility::format("%s%%", "x"), "x%");
    EXPECT_EQ(Utility::format("100%"), "100%");
    // An unknown conversion keeps the percent sign and loses the letter after it.
    EXPECT_EQ(Utility::format("%q"), "%");
    EXPECT_EQ(Utility::format("%5d|%d", 7), "%d|7"); // no widths: the digit goes, the d is plain text
    EXPECT_EQ(Utility::format(""), "");
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(Utility::format("%d", -2147483647 - 1), "-2147483648");
    EXPECT_EQ(Utility::format("Castle%d", 55), "Castle55");
    EXPECT_EQ(Utility::format("history%d.%s", 12, std::string("qhd")), "history12.qhd");
}

TEST(UtilityFormat, InsertedTextsAreNotScannedAgain) {
    // Scanning the inserted "A%dB" again would put the 5 inside it.
    EXPECT_EQ(Utility::format("%s has %d", "A%dB", 5), "A%dB has 5");
}

TEST(UtilityFormat, MissingAndMismatchedValuesAreSafe) {
    // A conversion without a value gives nothing, surplus values are ignored, and the value's own
    // type decides how it prints, whichever of %d or %s asks for it.
    EXPECT_EQ(Utility::format("%d and %s"), " and ");
    EXPECT_EQ(Utility::format("%d-%d", 1), "1-");
    EXPECT_EQ(Utility::format("%d", "text"), "text");
    EXPECT_EQ(Utility::format("%s", 42), "42");
    EXPECT_EQ(Utility::format("[%s]", static_cast<const char*>(nullptr)), "[]");
    EXPECT_EQ(Utility::format("%d", 1, 2, 3), "1");
    enum Kind { Fourth = 4 };
    EXPECT_EQ(Utility::format("Achievement%d", Fourth), "Achievement4");
    EXPECT_EQ(Utility::format("%d", 4000000000u), "4000000000");
}

TEST(UtilityFormat, OutputStopsAtTheLimit) {
    const std::string big(Utility::kFormatLimit + 50, 'x');
    EXPECT_EQ(Utility::format(big).size(), Utility::kFormatLimit);
    // Two characters are taken by "ab", so the inserted text is cut to the limit less two.
    const std::string out = Utility::format("ab%s", big);
    EXPECT_EQ(out.size(), Utility::kFormatLimit);
    EXPECT_EQ(out.substr(0, 3), "abx");
    // A template that fills the output exactly before a conversion still ends cleanly.
    const std::string full(Utility::kFormatLimit, 'y');
    EXPECT_EQ(Utility::format(full + "%d", 5), full);
}

TEST(UtilityUrlEncode, AppendsTheEncodedBytes) {
    std::string target = "status=";
    // Appends to the target, so the text already there stays. A space becomes a plus sign and the
    // star is kept, but the tilde is encoded.
    Utility::urlEncode("a b*c~", target);
    EXPECT_EQ(target, "status=a+b*c%7E");

    std::string bytes;
    // An incomplete UTF-8 sequence with high bytes: encoding works byte by byte and must not widen
    // them as negative numbers.
    Utility::urlEncode("\xE3\x81", bytes);
    EXPECT_EQ(bytes, "%E3%81");

    std::string kept = "x";
    Utility::urlEncode("AZaz09.-_/&=%", kept);
    EXPECT_EQ(kept, "xAZaz09.-_%2F%26%3D%25");
    Utility::urlEncode(nullptr, kept);
    EXPECT_EQ(kept, "xAZaz09.-_%2F%26%3D%25");
}

TEST(UtilityIndexOf, FirstMatchOrAllBitsSet) {
    const std::vector<int32_t> ids = {4, 7, 7, 9};
    // 7 stands at positions 1 and 2, and the first wins. The result is unsigned, so a miss must be
    // compared with 0xFFFFFFFF, not tested for being below zero.
    EXPECT_EQ(Utility::indexOf(&ids, 7), 1u);
    EXPECT_EQ(Utility::indexOf(&ids, 5), 0xFFFFFFFFu);
    int a = 0, b = 0;
    const std::vector<int*> pointers = {&a, &b};
    EXPECT_EQ(Utility::indexOf(pointers, &b), 1u);
    EXPECT_EQ(Utility::indexOf(static_cast<const std::vector<int32_t>*>(nullptr), 1), 0xFFFFFFFFu);
}

TEST(UtilityItemAt, EmptyOutsideTheList) {
    const std::vector<std::string> list = {"a", "", "c"};
    EXPECT_EQ(Utility::itemAt(list, 0), "a");
    // An empty entry looks the same as a position outside the list; callers cannot tell them apart
    // by the result.
    EXPECT_EQ(Utility::itemAt(list, 1), "");
    EXPECT_EQ(Utility::itemAt(list, 2), "c");
    EXPECT_EQ(Utility::itemAt(list, 3), "");
    EXPECT_EQ(Utility::itemAt(list, -1), "");
    EXPECT_EQ(Utility::itemAt({}, 0), "");
}

TEST(UtilityGeometry, DistanceDoesNotOverflow) {
    EXPECT_DOUBLE_EQ(Utility::calcDistance(0, 0, 3, 4), 5.0);
    // The difference, 4294967295, is too large for int, so it has to be computed in a wider type.
    EXPECT_DOUBLE_EQ(Utility::calcDistance(INT_MIN, 0, INT_MAX, 0), 4294967295.0);
    EXPECT_DOUBLE_EQ(Utility::calcDirection(0, 0, 0, 2), std::atan2(2.0, 0.0));
}

TEST(UtilityMail, LooksUpTheActivityMethodAndFindsNothingHere) {
    // Clears earlier lookups, so the single one counted below comes from sendMail.
    stage::Jni::instance().reset();
    Utility::sendMail();
    ASSERT_EQ(stage::Jni::instance().lookups().size(), 1u);
    EXPECT_EQ(stage::Jni::instance().lookups()[0].name, "sendMail");
    EXPECT_EQ(stage::Jni::instance().lookups()[0].signature, "()V");
}

TEST(UtilityCharset, StubsConvertNothing) {
    std::size_t length = 3;
    // The nines and the length of 3 would reveal any write: the conversion reports success but
    // leaves both as they were.
    unsigned char in[] = {1, 2, 3}, out[] = {9, 9, 9};
    EXPECT_TRUE(Utility::convertSjis(in, out, &length));
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(Utility::sjisToString(in), "");
    EXPECT_EQ(Utility::sjisToString(std::string("abc")), "abc");
}

} // namespace
