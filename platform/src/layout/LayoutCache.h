#pragma once

#include "stage/layout/LayoutLoader.h"
#include "stage/layout/Timeline.h"

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace stage {

// The parsed files, by full path.
struct LayoutLoader::Impl {
    struct Document {
        rapidjson::Document json;
        std::shared_ptr<const TimelineData> timeline; // parsed on first request
        // The user data of the root's children by name (the first of each name), on first request; kept
        // only for a file that includes none, so the document alone decides it.
        std::optional<std::map<std::string, std::string>> childUserData;
    };
    std::map<std::string, std::shared_ptr<Document>> documents;

    struct Source {
        std::shared_ptr<Document> document;
        std::string fullPath;
        std::string name; // the file name as mapped, for messages
    };

    // The parsed file, or null with the reason.
    std::optional<Source> open(const std::string& path, std::string& why);
};

} // namespace stage
