#pragma once

#include <string>

#include <rapidjson/document.h>

namespace Holvaren::Syndrel {

// Client of the player-data web service. Every object is interchangeable: the service address, the
// application code and the player credential are static and shared by all of them. Screens hold one by value.
class Syndrel {
public:
    Syndrel() = default;
    ~Syndrel() = default;
    Syndrel(const Syndrel&) = delete;
    Syndrel& operator=(const Syndrel&) = delete;

    // The shared state every request uses: the application code, the service address, the settings key of
    // the player credential and an empty credential. Sends nothing.
    static bool init(const std::string& code);
    static const std::string& getApplicationCode() { return mApplicationCode; }
    static const std::string& getBaseUrl() { return BASE_URL; }

private:
    // Base address that every request path follows; empty until the start-up sets it.
    static std::string BASE_URL;
    // Settings key of the stored player credential.
    static std::string UUID_KEYNAME;
    static std::string mApplicationCode;
    // The credential the login sends.
    static std::string mUUID;

    // Reply document, empty until a reply is read.
    rapidjson::Document mDocument;
};

} // namespace Holvaren::Syndrel
