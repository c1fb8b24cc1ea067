/*
 * Turns a status and a JSON body into a typed Reply. The public reply methods call readReply,
 * which has readEnvelope check the status, the JSON and the error code, then hands "data" to a
 * fill function for the wanted record. Record fills go through Fields, which remembers a mismatch
 * in a flag, so a reader names all its keys and asks ok() once at the end. A mismatch turns the
 * whole reply into ERROR_CONNECTION without handing over a partial result, while a nonzero code
 * from the service is passed on as it stands.
 */
#include "online/ReplyReader.h"

#include "stage/system/Base64.h"

#include <cstring>
#include <optional>

namespace Holvaren::Syndrel {

namespace {

using rapidjson::Value;

// Reads the keys of one JSON object into a record; a value that is no object, or the first key of a wrong
// type, spoils the whole read. An absent or null key keeps the record's default.
class Fields {
public:
    // Keeps a reference, so the JSON value must outlive this reader. A value that is no object
    // clears mOk at once, and later keys cannot set it again.
    explicit Fields(const Value& object) : mObject(object), mOk(object.IsObject()) {}

    bool ok() const { return mOk; }

    // Gives null alike for an absent key, a JSON null and a value that is no object; a caller that
    // must tell these apart has to check first. The pointer leads into the document and lives as
    // long as it does.
    const Value* find(const char* key) const {
        // RapidJSON asserts when FindMember is called on a value that is no object.
        if (!mObject.IsObject()) {
            return nullptr;
        }
        auto member = mObject.FindMember(key);
        if (member == mObject.MemberEnd() || member->value.IsNull()) {
            return nullptr;
        }
        return &member->value;
    }

    // The one check every key goes through: present and not null, of the JSON type `is` accepts, and made
    // into the record's value by `convert` (which returns the value, or an empty optional when it cannot).
    template <class T, class Convert>
    void read(const char* key, T* out, bool (Value::*is)() const, Convert convert) {
        const Value* value = find(key);
        if (value == nullptr) {
            return;
        }
        std::optional<T> converted;
        // The type is tested before convert runs, because RapidJSON's getters assert on a wrong
        // type. A wrong type and a failed conversion both leave the optional empty and share the
        // branch below.
        if ((value->*is)()) {
            converted = convert(*value);
        }
        if (!converted) {
            // The flag is never set back to true, so a good key that follows cannot hide this one.
            // The record's field keeps the value it had.
            mOk = false;
            return;
        }
        *out = std::move(*converted);
    }

    // Takes an unsigned 64-bit number and keeps its low 32 bits, so 4294967297 gives 1. A negative
    // number, or one written as 5.0, is not of this type and spoils the read.
    void id(const char* key, uint32_t* out) {
        read(key, out, &Value::IsUint64,
             [](const Value& value) { return static_cast<uint32_t>(value.GetUint64() & 0xFFFFFFFFu); });
    }
    // A number outside the int32_t range, such as 3000000000, fails IsInt and spoils the read,
    // where id() would cut it down.
    void integer(const char* key, int32_t* out) {
        read(key, out, &Value::IsInt, [](const Value& value) { return value.GetInt(); });
    }
    void boolean(const char* key, bool* out) {
        read(key, out, &Value::IsBool, [](const Value& value) { return value.GetBool(); });
    }
    void text(const char* key, std::string* out) {
        textAs(key, out, [](std::string text) { return text; });
    }
    // A text made into a value.
    template <class T, class Convert>
    void textAs(const char* key, T* out, Convert convert) {
        // The converter may return a plain value or an optional: read() assigns either to its own
        // optional, so an empty one counts as a mismatch. Capturing it by reference is enough,
        // since read() calls it before returning.
        read(key, out, &Value::IsString, [&convert](const Value& value) { return convert(textOf(value)); });
    }
    // The match is exact. Another text, even an empty one, gives false and is no mismatch, but a
    // JSON boolean here spoils the read.
    void status(const char* key, bool* out) {
        textAs(key, out, [](const std::string& text) { return text == "ENABLE"; });
    }
    // A text that the decoder refuses gives an empty optional, which spoils the read.
    void bytes(const char* key, std::vector<uint8_t>* out) {
        textAs(key, out, [](const std::string& text) { return stage::Base64::decode(text); });
    }

    // Passes the length along, so a zero character written as an escape in the JSON stays in the
    // text and does not cut it short.
    static std::string textOf(const Value& value) {
        return std::string(value.GetString(), value.GetStringLength());
    }

private:
    const Value& mObject;
    bool mOk;
};

// The envelope: -100 for anything but one JSON object with an "error" object holding an integer "code".
// On success *data is the "data" member, or null when it is absent or null.
Error readEnvelope(long status, const std::string& body, rapidjson::Document* document, const Value** data) {
    *data = nullptr;
    // With another status the body is not looked at, so an error code inside it does not reach the
    // caller.
    if (status != 200) {
        return ERROR_CONNECTION;
    }
    // RapidJSON takes a zero character as the end of its input, so a complete object followed by a
    // zero byte and more text would otherwise parse as valid.
    if (std::memchr(body.data(), '\0', body.size()) != nullptr) {
        return ERROR_CONNECTION;
    }
    document->Parse(body.data(), body.size());
    if (document->HasParseError() || !document->IsObject()) {
        return ERROR_CONNECTION;
    }
    auto error = document->FindMember("error");
    if (error == document->MemberEnd() || !error->value.IsObject()) {
        return ERROR_CONNECTION;
    }
    auto code = error->value.FindMember("code");
    // The code has to be a JSON integer; the text "0" is refused.
    if (code == error->value.MemberEnd() || !code->value.IsInt()) {
        return ERROR_CONNECTION;
    }
    auto found = document->FindMember("data");
    if (found != document->MemberEnd() && !found->value.IsNull()) {
        *data = &found->value;
    }
    // Cast without a check against the named values, so the caller can receive an Error that has
    // no enumerator.
    return static_cast<Error>(code->value.GetInt());
}

// Envelope, then `fill(data, result)` when the code is 0 and "data" is not null; fill returns false for a
// "data" not of the stated form.
template <class T, class Fill>
Reply<T> readReply(long status, const std::string& body, Fill fill) {
    Reply<T> reply;
    // Owns the tree that the data pointer leads into, so it must stay alive until fill has copied
    // what it needs.
    rapidjson::Document document;
    const Value* data = nullptr;
    const Error error = readEnvelope(status, body, &document, &data);
    // With a nonzero code, "data" is ignored even when it is present.
    if (error != ERROR_NONE) {
        reply.error = error;
        return reply;
    }
    T result{};
    // Code 0 without "data" is a success with a default result: {"error":{"code":0}} gives an
    // empty list from playerList(). Filling a local first keeps a half-read record out of the
    // reply.
    if (data != nullptr && !fill(*data, result)) {
        reply.error = ERROR_CONNECTION;
        return reply;
    }
    reply.result = std::move(result);
    reply.error = ERROR_NONE;
    return reply;
}

// A "data" array of objects, each read by `read(object, record)`.
template <class T, class Read>
bool readList(const Value& data, std::vector<T>& out, Read read) {
    if (!data.IsArray()) {
        return false;
    }
    for (rapidjson::SizeType i = 0; i < data.Size(); ++i) {
        const Value& element = data[i];
        // A null element fails the list, unlike a null key inside a record, which keeps its
        // default.
        if (!element.IsObject()) {
            return false;
        }
        // Made anew for each element, so a key missing in one does not take the value of the
        // element before it.
        T record{};
        if (!read(element, record)) {
            // One bad element fails the whole list. Those already appended remain in out, and
            // readReply drops them by not moving its result.
            return false;
        }
        out.push_back(std::move(record));
    }
    return true;
}

// Takes the value and a reference to the record, the form readReply expects of a fill, so
// application() can pass this function directly.
bool readApplication(const Value& value, Application& app) {
    Fields fields(value);
    fields.id("id", &app.id);
    fields.text("code", &app.code);
    fields.text("name", &app.name);
    fields.text("term", &app.term);
    fields.text("privacy", &app.privacy);
    fields.integer("version_code", &app.version_code);
    fields.text("version_text", &app.version_text);
    fields.text("message", &app.message);
    fields.text("message2", &app.message2);
    fields.integer("counter", &app.counter);
    fields.integer("counter2", &app.counter2);
    fields.integer("counter3", &app.counter3);
    fields.text("ranking_sort", &app.ranking_sort);
    fields.text("telop", &app.telop);
    // The one key here that must be a JSON boolean; the text "true" would spoil the read.
    fields.boolean("is_mainte", &app.is_mainte);
    fields.status("status", &app.status);
    fields.text("created", &app.created);
    fields.text("modified", &app.modified);
    return fields.ok();
}

// The "item" text: a JSON object of integers (none when empty); a name met twice keeps the later value.
std::optional<std::map<std::string, int32_t>> readItemMap(const std::string& text) {
    std::map<std::string, int32_t> items;
    // RapidJSON reports an empty input as a parse error, so this case has to be settled before
    // parsing.
    if (text.empty()) {
        return items;
    }
    // This text was unescaped from an outer JSON string, so it can hold a zero character even
    // though the body had no zero byte.
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
        return std::nullopt;
    }
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        return std::nullopt;
    }
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        if (!member->value.IsInt()) {
            // One number that is no int32_t refuses the whole map, and through textAs the player
            // that holds it.
            return std::nullopt;
        }
        items[Fields::textOf(member->name)] = member->value.GetInt();
    }
    return items;
}

bool readInformation(const Value& value, Information& notice) {
    Fields fields(value);
    fields.id("id", &notice.id);
    fields.text("title", &notice.title);
    fields.text("description", &notice.description);
    fields.status("status", &notice.status);
    fields.text("created", &notice.created);
    fields.text("modified", &notice.modified);
    return fields.ok();
}

bool readTrophy(const Value& value, Trophy& trophy) {
    Fields fields(value);
    fields.id("id", &trophy.id);
    fields.text("name", &trophy.name);
    fields.text("description", &trophy.description);
    // The text "SOCIAL" gives 1 and other texts give 0; an absent key leaves the record's own
    // default.
    fields.textAs("type", &trophy.type, [](const std::string& text) { return text == "SOCIAL" ? 1 : 0; });
    fields.status("status", &trophy.status);
    fields.text("created", &trophy.created);
    fields.text("modified", &trophy.modified);
    return fields.ok();
}

bool readHaveTrophy(const Value& value, HaveTrophy& have) {
    Fields fields(value);
    fields.id("id", &have.id);
    fields.id("trophy_id", &have.trophy_id);
    fields.id("player_number", &have.player_number);
    fields.status("status", &have.status);
    fields.text("created", &have.created);
    fields.text("modified", &have.modified);
    return fields.ok();
}

// Reads what describes a slot but not its contents: the data member is left alone here and is
// filled by saveData() from a separate reply.
bool readSaveSlot(const Value& value, SaveDataStorage& slot) {
    Fields fields(value);
    fields.id("id", &slot.id);
    fields.integer("slot", &slot.slot);
    fields.text("name", &slot.name);
    fields.status("status", &slot.status);
    fields.text("created", &slot.created);
    fields.text("modified", &slot.modified);
    // Goes through id() as an unsigned number, so a value above 32 bits keeps its low part.
    fields.id("time_second", &slot.time_second);
    return fields.ok();
}

bool readItem(const Value& value, Item& item) {
    Fields fields(value);
    fields.id("id", &item.id);
    fields.text("key", &item.key);
    fields.text("name", &item.name);
    fields.text("description", &item.description);
    fields.integer("gold_price", &item.gold_price);
    fields.integer("point_price", &item.point_price);
    // An unknown text falls through to 0 and does not spoil the read; a value that is no text
    // does.
    fields.textAs("item_type", &item.item_type, [](const std::string& text) {
        return text == "POINT" ? 1 : text == "ITEM" ? 2 : 0;
    });
    fields.textAs("type", &item.type, [](const std::string& text) {
        return text == "POINT_ONLY" ? 1 : text == "BOTH" ? 2 : 0;
    });
    fields.text("option", &item.option);
    fields.status("status", &item.status);
    fields.text("created", &item.created);
    fields.text("modified", &item.modified);
    return fields.ok();
}

bool readSupport(const Value& value, Support& support) {
    Fields fields(value);
    fields.id("id", &support.id);
    fields.text("message", &support.message);
    fields.text("tag", &support.tag);
    fields.text("tag2", &support.tag2);
    // The flag comes as a text, so "1" gives true and "0" gives false, while a bare JSON number 1
    // is a mismatch.
    fields.textAs("is_player", &support.is_player, [](const std::string& text) { return text == "1"; });
    fields.text("created", &support.created);
    return fields.ok();
}

// No status key is read for a mail, and both player numbers default to 0 when absent, so the read
// alone does not prove that either end is known.
bool readMail(const Value& value, PlayerMail& mail) {
    Fields fields(value);
    fields.id("id", &mail.id);
    fields.text("title", &mail.title);
    fields.text("message", &mail.message);
    fields.id("player_number", &mail.player_number);
    fields.id("to_player_number", &mail.to_player_number);
    fields.text("created", &mail.created);
    fields.text("modified", &mail.modified);
    fields.text("recv_name", &mail.recv_name);
    fields.text("send_name", &mail.send_name);
    fields.id("parent_id", &mail.parent_id);
    return fields.ok();
}

// The one text member `key` of a "data" object.
bool readObjectText(const Value& data, const char* key, std::string& out) {
    // An absent key leaves out as it was and still counts as a success; a "data" that is no object
    // fails.
    Fields fields(data);
    fields.text(key, &out);
    return fields.ok();
}

} // namespace

// Writes straight into the caller's player, which must not be null. When it returns false, the
// keys that did match have already been stored, so the record should be dropped, as readReply
// does.
bool ReplyReader::readPlayer(const Value& value, Player* player) {
    Fields fields(value);
    fields.id("id", &player->id);
    fields.id("player_number", &player->player_number);
    fields.text("name", &player->name);
    fields.text("message", &player->message);
    fields.text("message2", &player->message2);
    fields.text("changeterm_key", &player->changeterm_key);
    fields.text("ranking_update", &player->ranking_update);
    fields.text("ranking_update2", &player->ranking_update2);
    fields.integer("vip_rank", &player->vip_rank);
    fields.integer("lv", &player->lv);
    fields.integer("exp", &player->exp);
    fields.integer("score", &player->score);
    fields.integer("score2", &player->score2);
    fields.integer("counter", &player->counter);
    fields.integer("counter2", &player->counter2);
    fields.integer("counter3", &player->counter3);
    fields.integer("gold", &player->gold);
    fields.integer("point", &player->point);
    fields.integer("recv_mail_count", &player->recv_mail_count);
    fields.integer("support_count", &player->support_count);
    // The value must be a text with JSON inside; an object written here directly is of the wrong
    // type and spoils the read.
    fields.textAs("item", &player->item, readItemMap);
    fields.status("status", &player->status);
    fields.text("created", &player->created);
    fields.text("modified", &player->modified);
    return fields.ok();
}

// For replies where just the error code counts: "data" may have whatever form, and the result
// stays an empty text.
Reply<std::string> ReplyReader::envelope(long status, const std::string& body) {
    return readReply<std::string>(status, body, [](const Value&, std::string&) { return true; });
}

Reply<std::string> ReplyReader::registration(long status, const std::string& body) {
    return readReply<std::string>(status, body, [](const Value& data, std::string& out) {
        // Here "data" is itself the text, not an object that holds one. Without "data" this lambda
        // is not called, and the reply succeeds with an empty text.
        if (!data.IsString()) {
            return false;
        }
        out = Fields::textOf(data);
        return true;
    });
}

Reply<Application> ReplyReader::application(long status, const std::string& body) {
    return readReply<Application>(status, body, readApplication);
}

Reply<Player> ReplyReader::player(long status, const std::string& body) {
    // The lambda bridges the reference that readReply passes and the pointer that readPlayer
    // takes.
    return readReply<Player>(status, body,
                             [](const Value& data, Player& out) { return readPlayer(data, &out); });
}

Reply<std::vector<Player>> ReplyReader::playerList(long status, const std::string& body) {
    return readReply<std::vector<Player>>(status, body, [](const Value& data, std::vector<Player>& out) {
        return readList(data, out,
                        [](const Value& element, Player& player) { return readPlayer(element, &player); });
    });
}

Reply<std::vector<Information>> ReplyReader::informationList(long status, const std::string& body) {
    return readReply<std::vector<Information>>(status, body,
                                               [](const Value& data, std::vector<Information>& out) {
                                                   return readList(data, out, readInformation);
                                               });
}

// A success does not promise a key: the result is empty when "data" or its "changeterm_key" is
// absent, so the caller has to test for that.
Reply<std::string> ReplyReader::changeTermKey(long status, const std::string& body) {
    return readReply<std::string>(status, body, [](const Value& data, std::string& out) {
        return readObjectText(data, "changeterm_key", out);
    });
}

Reply<std::vector<Trophy>> ReplyReader::trophyList(long status, const std::string& body) {
    return readReply<std::vector<Trophy>>(status, body, [](const Value& data, std::vector<Trophy>& out) {
        return readList(data, out, readTrophy);
    });
}

Reply<std::vector<HaveTrophy>> ReplyReader::haveTrophyList(long status, const std::string& body) {
    return readReply<std::vector<HaveTrophy>>(
        status, body,
        [](const Value& data, std::vector<HaveTrophy>& out) { return readList(data, out, readHaveTrophy); });
}

Reply<ResourceStorage> ReplyReader::resource(long status, const std::string& body) {
    return readReply<ResourceStorage>(status, body, [](const Value& data, ResourceStorage& out) {
        Fields fields(data);
        fields.id("id", &out.id);
        fields.text("name", &out.name);
        // Base64 text; if it cannot be decoded, the whole resource is refused, even when its other
        // keys are good.
        fields.bytes("data", &out.data);
        fields.status("status", &out.status);
        fields.text("created", &out.created);
        fields.text("modified", &out.modified);
        return fields.ok();
    });
}

Reply<SaveDataStorage> ReplyReader::saveData(long status, const std::string& body) {
    return readReply<SaveDataStorage>(status, body, [](const Value& data, SaveDataStorage& out) {
        // "data" is the Base64 text itself here, while resource() finds its text under a key of an
        // object.
        if (!data.IsString()) {
            return false;
        }
        // The view points into the document and is used before that goes away, so the encoded text
        // is not copied.
        std::optional<std::vector<uint8_t>> decoded =
            stage::Base64::decode(std::string_view(data.GetString(), data.GetStringLength()));
        if (!decoded) {
            return false;
        }
        // Only the bytes are filled. The slot number, name and times keep their defaults, and have
        // to come from saveDataList().
        out.data = std::move(*decoded);
        return true;
    });
}

Reply<std::vector<SaveDataStorage>> ReplyReader::saveDataList(long status, const std::string& body) {
    return readReply<std::vector<SaveDataStorage>>(status, body,
                                                   [](const Value& data, std::vector<SaveDataStorage>& out) {
                                                       return readList(data, out, readSaveSlot);
                                                   });
}

Reply<DateTime> ReplyReader::time(long status, const std::string& body) {
    return readReply<DateTime>(status, body, [](const Value& data, DateTime& out) {
        Fields fields(data);
        // Read as an unsigned number and kept to 32 bits, matching the field's type.
        fields.id("second", &out.second);
        fields.text("format", &out.format);
        return fields.ok();
    });
}

// As in changeTermKey(), an absent "code" gives an empty text with a success.
Reply<std::string> ReplyReader::pointCode(long status, const std::string& body) {
    return readReply<std::string>(
        status, body, [](const Value& data, std::string& out) { return readObjectText(data, "code", out); });
}

Reply<std::vector<Item>> ReplyReader::itemList(long status, const std::string& body) {
    return readReply<std::vector<Item>>(status, body, [](const Value& data, std::vector<Item>& out) {
        return readList(data, out, readItem);
    });
}

Reply<std::vector<Support>> ReplyReader::supportList(long status, const std::string& body) {
    return readReply<std::vector<Support>>(status, body, [](const Value& data, std::vector<Support>& out) {
        return readList(data, out, readSupport);
    });
}

Reply<MailList> ReplyReader::mailList(long status, const std::string& body) {
    return readReply<MailList>(status, body, [](const Value& data, MailList& out) {
        // Without this test a text or an array as "data" would make find() return null and so pass
        // for an empty mail list.
        if (!data.IsObject()) {
            return false;
        }
        Fields fields(data);
        const Value* records = fields.find("records");
        if (records == nullptr) {
            return true; // no records: an empty list and the count 0, whatever "max_count" holds
        }
        if (!readList(*records, out.mails, readMail)) {
            return false;
        }
        // Taken as the service states it and not compared with the number of mails read, so the
        // two can differ. A value of the wrong type refuses the list as well.
        fields.integer("max_count", &out.count);
        return fields.ok();
    });
}

} // namespace Holvaren::Syndrel
