#pragma once

#include "LayoutCache.h"
#include "LayoutKinds.h"

#include <string>
#include <vector>

namespace stage::layout {

struct Built {
    Node* node = nullptr; // null when only checking
    Kind kind = Kind::Unknown;
    bool ok = false;
};

// One pass over a layout: builds nodes (build mode) or only checks. Every tolerated fault is reported: as a
// debug line when building, into the list when checking.
class Walk {
public:
    Walk(LayoutLoader::Impl& cache, bool build, std::vector<std::string>* problems)
        : mCache(cache), mBuild(build), mProblems(problems) {}

    // The files being read, the outermost first; faults are reported against the innermost.
    struct File {
        std::string name;
        std::string fullPath;
    };
    std::vector<File> files;

    void report(const std::string& where, const std::string& what);

    // "layout", "root" and "timeline", and nothing else.
    void checkTopLevel(const Json& document);
    // A node entry or an include, with its children and fields.
    Built entry(const Json& value, const std::string& where, int depth);
    // Whether an include was followed (the tree then depends on other files too).
    bool followedInclude() const { return mFollowedInclude; }

private:
    // Levels of nodes, includes counted in; far beyond any real layout.
    static constexpr int kMaxNesting = 200;

    Built entryAt(const Json& value, const std::string& where, int depth);
    Built node(Kind kind, const Json& value, const std::string& where, int depth);
    Built include(const Json& value, const std::string& where, int depth);
    void children(Built& parent, const Json& value, const std::string& where, int depth);
    void adopt(Built& parent, Built& child, const Json& value, const std::string& where);
    void fields(Built& target, const Json& value, const std::string& where, bool isInclude);

    LayoutLoader::Impl& mCache;
    bool mBuild;
    std::vector<std::string>* mProblems;
    int mNesting = 0;
    bool mFollowedInclude = false;
};

} // namespace stage::layout
