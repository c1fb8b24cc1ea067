/*
 * Opens layout files, caches the parsed documents, and serves trees, child user data, timelines
 * and format checks from them. A request opens its file through Impl::open and, unless a stored
 * result answers it, hands the JSON to a Walk. The opened file must be pushed onto the walk's file
 * list first, since fault lines and the include cycle test depend on it. Trees are built anew for
 * each call, while timeline data and user data can be kept on the document until reset drops it.
 */
#include "stage/layout/LayoutLoader.h"

#include "LayoutCache.h"
#include "LayoutWalk.h"
#include "TimelineReader.h"

#include "stage/scene/Node.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <utility>

namespace stage {

using layout::Built;
using layout::Json;
using layout::member;
using layout::readTimeline;
using layout::Walk;

// The Source shares ownership of the document, so a reset does not free the JSON under a caller
// still reading it.
std::optional<LayoutLoader::Impl::Source> LayoutLoader::Impl::open(const std::string& path,
                                                                   std::string& why) {
    std::string name = fileNameFor(path);
    std::string full = Files::instance().fullPath(name);
    // An absolute name comes back unchanged whether or not it exists.
    if (full.empty() || !Files::instance().exists(full)) {
        why = "not found";
        return std::nullopt;
    }
    // Keyed by full path, so two names that resolve to one file share a document. The existence
    // check comes first: a cached file that has since gone is still reported as not found.
    auto cached = documents.find(full);
    if (cached != documents.end()) {
        return Source{cached->second, std::move(full), std::move(name)};
    }
    auto content = Files::instance().readText(full);
    if (!content) {
        why = "unreadable";
        return std::nullopt;
    }
    auto document = std::make_shared<Document>();
    // Iterative parsing: a deeply nested file cannot exhaust the stack.
    document->json.Parse<rapidjson::kParseIterativeFlag>(content->c_str(), content->size());
    if (document->json.HasParseError()) {
        why = "malformed JSON at offset " + std::to_string(document->json.GetErrorOffset()) + ": " +
              rapidjson::GetParseError_En(document->json.GetParseError());
        return std::nullopt;
    }
    if (!document->json.IsObject()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    // Stored only once it has parsed to an object. A failed file is therefore read again at the
    // next request, while a good one keeps its first content until reset.
    documents[full] = document;
    return Source{std::move(document), std::move(full), std::move(name)};
}

LayoutLoader::LayoutLoader() : mImpl(std::make_unique<Impl>()) {}

LayoutLoader::~LayoutLoader() = default;

LayoutLoader& LayoutLoader::instance() {
    static LayoutLoader loader;
    return loader;
}

void LayoutLoader::reset() {
    mImpl->documents.clear();
}

// "ui/shop.csb" becomes "ui/shop.layout.json". The match is case sensitive, and a bare ".csb"
// stays as it is because the size test is strict.
std::string LayoutLoader::fileNameFor(const std::string& path) {
    static const std::string kCsb = ".csb";
    if (path.size() > kCsb.size() && path.compare(path.size() - kCsb.size(), kCsb.size(), kCsb) == 0) {
        return path.substr(0, path.size() - kCsb.size()) + ".layout.json";
    }
    return path;
}

namespace {

// The parsed file, or nothing with a debug line naming what was to be loaded from it.
std::optional<LayoutLoader::Impl::Source> openOrReport(LayoutLoader::Impl& cache, const std::string& path,
                                                       const char* what) {
    std::string why;
    auto source = cache.open(path, why);
    if (!source) {
        Log::debug(std::string("Layout: cannot load ") + what + "\"" + path + "\": " + why);
    }
    return source;
}

std::string valueOf(const std::map<std::string, std::string>& data, const std::string& name) {
    const auto found = data.find(name);
    return found != data.end() ? found->second : std::string();
}

// Builds the tree of an opened file; null (with a debug line) when it gives none.
Node* buildTree(LayoutLoader::Impl& cache, const LayoutLoader::Impl::Source& source, const std::string& path,
                bool* followedInclude) {
    Walk walk(cache, true, nullptr);
    walk.files.push_back({source.name, source.fullPath});
    const Json* root = member(source.document->json, "root");
    if (root == nullptr || !root->IsObject()) {
        Log::debug("Layout: \"" + path + "\" has no root");
        return nullptr;
    }
    Built built = walk.entry(*root, "root", 0);
    if (built.node == nullptr) {
        Log::debug("Layout: \"" + path + "\" gave no tree");
    }
    // Not reached when the root is missing, so the caller must initialise the flag itself.
    if (followedInclude != nullptr) {
        *followedInclude = walk.followedInclude();
    }
    return built.node;
}

} // namespace

Node* LayoutLoader::loadTree(const std::string& path) {
    const auto source = openOrReport(*mImpl, path, "");
    if (!source) {
        return nullptr;
    }
    return buildTree(*mImpl, *source, path, nullptr);
}

std::string LayoutLoader::childUserData(const std::string& path, const std::string& childName) {
    const auto source = openOrReport(*mImpl, path, "");
    if (!source) {
        return {};
    }
    auto& known = source->document->childUserData;
    // An empty map also counts as known: a file without children, or one that gave no tree and
    // followed no include, is not built again.
    if (!known) {
        bool followedInclude = false;
        const Node* tree = buildTree(*mImpl, *source, path, &followedInclude);
        std::map<std::string, std::string> data;
        if (tree != nullptr) {
            for (const Node* child : tree->children()) {
                // emplace keeps the first of several children that share a name.
                data.emplace(child->getName(), child->getUserData());
            }
        }
        if (followedInclude) {
            // Another file decides part of it, and that file may be found elsewhere next time.
            return valueOf(data, childName);
        }
        known = std::move(data);
    }
    return valueOf(*known, childName);
}

Timeline* LayoutLoader::loadTimeline(const std::string& path) {
    const auto source = openOrReport(*mImpl, path, "the timeline of ");
    if (!source) {
        return nullptr;
    }
    // Read once, then shared by the Timeline objects made from this document. A null result is not
    // remembered: the next call reads again, and Timeline::create returns null for it.
    if (!source->document->timeline) {
        Walk walk(*mImpl, true, nullptr);
        walk.files.push_back({source->name, source->fullPath});
        source->document->timeline = readTimeline(walk, member(source->document->json, "timeline"));
    }
    return Timeline::create(source->document->timeline);
}

std::vector<std::string> LayoutLoader::checkFormat(const std::string& path) {
    std::vector<std::string> problems;
    std::string why;
    auto source = mImpl->open(path, why);
    if (!source) {
        problems.push_back(fileNameFor(path) + ": " + why);
        return problems;
    }
    // Check mode: no nodes are created, and faults go into the list instead of the debug log. The
    // root and the timeline are still walked after a top-level fault, so one run gathers the
    // faults of all three parts.
    Walk walk(*mImpl, false, &problems);
    walk.files.push_back({source->name, source->fullPath});
    const Json& document = source->document->json;
    walk.checkTopLevel(document);
    if (const Json* root = member(document, "root"); root != nullptr && root->IsObject()) {
        walk.entry(*root, "root", 0);
    }
    readTimeline(walk, member(document, "timeline"));

    // A file included twice gives its faults twice in identical lines, as places restart at "root"
    // in each included file. The first of equal lines is kept, in the order found.
    std::vector<std::string> unique;
    for (const std::string& line : problems) {
        if (std::find(unique.begin(), unique.end(), line) == unique.end()) {
            unique.push_back(line);
        }
    }
    return unique;
}

} // namespace stage
