/*
 * Hands HTTP statuses and body texts straight to the reply reader and checks the error and the
 * typed result, with no network in between. Reading has two stages: the envelope around the data
 * decides the error code, then the reader for the wanted record turns the data into fields. The
 * tests follow that order, first the envelope, then good records, then malformed ones, then lists
 * and the texts that stand for numbers. A well-formed refusal keeps the service's own code, while
 * a reply of the wrong form becomes a connection error.
 */
#include "online/ReplyReader.h"

#include <gtest/gtest.h>

#include <string>

namespace Holvaren::Syndrel {
namespace {

// Puts the given JSON text unchanged into an envelope with code 0, so that a test varies the data
// alone. ok("null") gives {"error":{"code":0},"data":null}.
std::string ok(const std::string& data) {
    return "{\"error\":{\"code\":0},\"data\":" + data + "}";
}

TEST(ReplyReaderTest, EnvelopeDecidesTheCode) {
    // A status other than 200 outweighs a body that reports success. The code has to be a whole
    // number within 32 bits: 4294967296 is 2^32, and cutting it to 32 bits would leave 0, which
    // means success. The added NUL is a real byte of the std::string, so a reader that stopped at
    // the first NUL would miss it.
    const struct {
        const char* what;
        long status;
        std::string body;
        Error expected;
    } cases[] = {
        {"success", 200, ok("null"), ERROR_NONE},
        {"service code", 200, "{\"error\":{\"code\":12},\"data\":{\"x\":1}}", static_cast<Error>(12)},
        {"need login", 200, "{\"error\":{\"code\":-1}}", ERROR_NEED_LOGIN},
        {"no data member", 200, "{\"error\":{\"code\":0}}", ERROR_NONE},
        {"status 404", 404, ok("null"), ERROR_CONNECTION},
        {"status 500", 500, ok("null"), ERROR_CONNECTION},
        {"not JSON", 200, "<html>", ERROR_CONNECTION},
        {"empty body", 200, "", ERROR_CONNECTION},
        {"bytes after the object", 200, ok("null") + "x", ERROR_CONNECTION},
        {"NUL inside", 200, ok("null") + '\0', ERROR_CONNECTION},
        {"array", 200, "[1]", ERROR_CONNECTION},
        {"no error", 200, "{\"data\":null}", ERROR_CONNECTION},
        {"error not an object", 200, "{\"error\":0,\"data\":null}", ERROR_CONNECTION},
        {"code a text", 200, "{\"error\":{\"code\":\"0\"},\"data\":null}", ERROR_CONNECTION},
        {"code fractional", 200, "{\"error\":{\"code\":0.5},\"data\":null}", ERROR_CONNECTION},
        {"code beyond 32 bits", 200, "{\"error\":{\"code\":4294967296},\"data\":null}", ERROR_CONNECTION},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplyReader::envelope(c.status, c.body).error, c.expected) << c.what;
    }
}

TEST(ReplyReaderTest, ApplicationAndPlayerRecords) {
    const auto app = ReplyReader::application(
        200, ok("{\"id\":4294967297,\"code\":\"c\",\"version_code\":4,\"telop\":null,\"term\":\"t\","
                "\"is_mainte\":true,\"status\":\"DISABLE\",\"counter3\":-2}"));
    ASSERT_EQ(app.error, ERROR_NONE);
    // 4294967297 is 2^32 + 1, and an id keeps the low 32 bits, which leaves 1. Ids wrap where an
    // error code or a score of that size is refused.
    EXPECT_EQ(app.result.id, 1u);
    EXPECT_EQ(app.result.code, "c");
    EXPECT_EQ(app.result.version_code, 4);
    // A null is accepted for a text field and reads as an empty text, not as an error.
    EXPECT_EQ(app.result.telop, "");
    EXPECT_EQ(app.result.term, "t");
    EXPECT_TRUE(app.result.is_mainte);
    EXPECT_FALSE(app.result.status);
    EXPECT_EQ(app.result.counter3, -2);

    // The item field is a text that itself holds JSON, hence the doubled escapes; it is parsed a
    // second time into the map.
    const auto player = ReplyReader::player(
        200, ok("{\"player_number\":9,\"name\":\"n\",\"gold\":5,\"point\":7,\"status\":\"ENABLE\","
                "\"item\":\"{\\\"a\\\":1,\\\"b\\\":2,\\\"a\\\":3}\",\"ranking_update\":null}"));
    ASSERT_EQ(player.error, ERROR_NONE);
    EXPECT_EQ(player.result.player_number, 9u);
    EXPECT_EQ(player.result.gold, 5);
    EXPECT_EQ(player.result.point, 7);
    EXPECT_TRUE(player.result.status);
    // The key "a" appears twice, with 1 and then 3, and the later value wins.
    EXPECT_EQ(player.result.item, (std::map<std::string, int32_t>{{"a", 3}, {"b", 2}}));
    // The reply has no such member at all. A missing field keeps its default and does not fail the
    // record.
    EXPECT_EQ(player.result.created, "");

    for (const char* items : {"\"\"", "\"{}\""}) {
        const auto empty = ReplyReader::player(200, ok(std::string("{\"item\":") + items + "}"));
        EXPECT_EQ(empty.error, ERROR_NONE);
        EXPECT_TRUE(empty.result.item.empty());
    }
    // With a service code other than 0 the data is left unread, even though it holds a usable
    // name.
    const auto failed = ReplyReader::player(200, "{\"error\":{\"code\":3},\"data\":{\"name\":\"x\"}}");
    EXPECT_EQ(failed.error, static_cast<Error>(3));
    EXPECT_EQ(failed.result, Player{});
    // A default Player has status true, so this field cannot tell a failed reply from a good one;
    // the error has to be looked at.
    EXPECT_TRUE(failed.result.status);
}

// A reply that is not of the stated form gives -100 and the default result.
TEST(ReplyReaderTest, MalformedDataGivesConnectionErrorAndTheDefault) {
    // Each body sits in a valid envelope, so the fault lies in the data alone. 2147483648 is one
    // above the signed 32-bit limit. An item given as an object fails too, because the field has
    // to be a text that holds the object.
    const struct {
        const char* what;
        std::string body;
    } players[] = {
        {"data a list", ok("[]")},
        {"data a text", ok("\"x\"")},
        {"negative id", ok("{\"id\":-1}")},
        {"fractional id", ok("{\"player_number\":1.5}")},
        {"score beyond 32 bits", ok("{\"score\":2147483648}")},
        {"a number for a text", ok("{\"name\":5}")},
        {"a text for a number", ok("{\"score\":\"5\"}")},
        {"status a number", ok("{\"status\":1}")},
        {"item not JSON", ok("{\"item\":\"{\"}")},
        {"item a list", ok("{\"item\":\"[1]\"}")},
        {"item of texts", ok("{\"item\":\"{\\\"a\\\":\\\"1\\\"}\"}")},
        {"item an object itself", ok("{\"item\":{\"a\":1}}")},
    };
    for (const auto& c : players) {
        const auto reply = ReplyReader::player(200, c.body);
        EXPECT_EQ(reply.error, ERROR_CONNECTION) << c.what;
        // Comparing the whole record shows that no partly read field is left behind after an
        // error.
        EXPECT_EQ(reply.result, Player{}) << c.what;
    }
    // One bad element, the 5, fails the whole list; it is not skipped.
    EXPECT_EQ(ReplyReader::playerList(200, ok("[{},5]")).error, ERROR_CONNECTION);
    EXPECT_EQ(ReplyReader::playerList(200, ok("{}")).error, ERROR_CONNECTION);
    EXPECT_EQ(ReplyReader::registration(200, ok("5")).error, ERROR_CONNECTION);
    EXPECT_EQ(ReplyReader::resource(200, ok("{\"data\":\"***\"}")).error, ERROR_CONNECTION);
    // "AQI" has three characters where padded base64 comes in groups of four, so it is refused.
    // The complete group "AQID" is read further below.
    EXPECT_EQ(ReplyReader::saveData(200, ok("\"AQI\"")).error, ERROR_CONNECTION);
    EXPECT_EQ(ReplyReader::saveData(200, ok("{}")).error, ERROR_CONNECTION);
    // The flag is expected as a text, so the number 1 is refused although the text "1" counts as
    // true.
    EXPECT_EQ(ReplyReader::supportList(200, ok("[{\"is_player\":1}]")).error, ERROR_CONNECTION);
    EXPECT_EQ(ReplyReader::mailList(200, ok("[]")).error, ERROR_CONNECTION);
    EXPECT_EQ(ReplyReader::mailList(200, ok("{\"records\":[],\"max_count\":\"4\"}")).error, ERROR_CONNECTION);
    EXPECT_EQ(ReplyReader::time(200, ok("{\"second\":-3}")).error, ERROR_CONNECTION);
    EXPECT_EQ(ReplyReader::changeTermKey(200, ok("\"k\"")).error, ERROR_CONNECTION);
}

TEST(ReplyReaderTest, ListsAndTextCodesOfTheOtherRecords) {
    const auto trophies = ReplyReader::trophyList(
        200, ok("[{\"type\":\"SOCIAL\",\"status\":\"ENABLE\"},{\"type\":\"x\",\"status\":\"x\"}]"));
    // The size is asserted first, because the checks below index into the list. An unknown text is
    // no error: it maps to type 0 and status false, as the second trophy shows.
    ASSERT_EQ(trophies.result.size(), 2u);
    EXPECT_EQ(trophies.result[0].type, 1);
    EXPECT_TRUE(trophies.result[0].status);
    EXPECT_EQ(trophies.result[1].type, 0);
    EXPECT_FALSE(trophies.result[1].status);

    const auto items = ReplyReader::itemList(
        200,
        ok("[{\"item_type\":\"ITEM\",\"type\":\"BOTH\"},{\"item_type\":\"POINT\",\"type\":\"POINT_ONLY\"},"
           "{\"item_type\":\"other\",\"type\":\"other\"}]"));
    ASSERT_EQ(items.result.size(), 3u);
    // ITEM gives 2, POINT gives 1 and an unknown text 0; the other field likewise maps BOTH to 2,
    // POINT_ONLY to 1 and the rest to 0.
    EXPECT_EQ(items.result[0].item_type, 2);
    EXPECT_EQ(items.result[0].type, 2);
    EXPECT_EQ(items.result[1].item_type, 1);
    EXPECT_EQ(items.result[1].type, 1);
    EXPECT_EQ(items.result[2].item_type, 0);
    EXPECT_EQ(items.result[2].type, 0);

    const auto support = ReplyReader::supportList(200, ok("[{\"is_player\":\"1\"},{\"is_player\":\"yes\"}]"));
    ASSERT_EQ(support.result.size(), 2u);
    EXPECT_TRUE(support.result[0].is_player);
    EXPECT_FALSE(support.result[1].is_player);

    const auto mails =
        ReplyReader::mailList(200, ok("{\"records\":[{\"id\":1},{\"id\":2}],\"max_count\":40}"));
    EXPECT_EQ(mails.result.mails.size(), 2u);
    EXPECT_EQ(mails.result.count, 40);
    // With null records the count is not looked at, so even a text there passes and the count
    // stays 0. Next to a real list the same kind of text is an error.
    const auto noMails = ReplyReader::mailList(200, ok("{\"records\":null,\"max_count\":\"anything\"}"));
    EXPECT_EQ(noMails.error, ERROR_NONE);
    EXPECT_TRUE(noMails.result.mails.empty());
    EXPECT_EQ(noMails.result.count, 0);

    const auto resource = ReplyReader::resource(200, ok("{\"id\":2,\"data\":\"AQID\"}"));
    // Four base64 characters carry three bytes: "AQID" decodes to 1, 2, 3.
    EXPECT_EQ(resource.result.data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(ReplyReader::resource(200, ok("{\"data\":\"\"}")).result.data.empty());
    // Wraps like an id, 2^32 + 1 becoming 1, while a negative number of seconds is refused.
    EXPECT_EQ(ReplyReader::time(200, ok("{\"second\":4294967297,\"format\":\"f\"}")).result.second, 1u);
    EXPECT_EQ(ReplyReader::pointCode(200, ok("{\"code\":\"c1\"}")).result, "c1");
    EXPECT_EQ(ReplyReader::changeTermKey(200, ok("{\"changeterm_key\":\"k\"}")).result, "k");
    // A slot is signed, so -2 is kept where a negative id would fail the record.
    EXPECT_EQ(ReplyReader::saveDataList(200, ok("[{\"slot\":-2,\"status\":\"NO\"}]")).result[0].slot, -2);
    EXPECT_TRUE(ReplyReader::saveData(200, ok("null")).result.data.empty());
    EXPECT_EQ(ReplyReader::informationList(200, ok("[{\"title\":\"a\"},{\"title\":\"b\"},{\"title\":\"c\"}]"))
                  .result.size(),
              3u);
    EXPECT_TRUE(ReplyReader::informationList(200, ok("[]")).result.empty());
}

} // namespace
} // namespace Holvaren::Syndrel
