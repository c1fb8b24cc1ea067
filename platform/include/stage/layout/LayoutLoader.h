#pragma once

#include <memory>
#include <string>
#include <vector>

namespace stage {

class Node;
class Timeline;

// Reads layout files: a JSON node tree and an optional timeline. Every kind, field and rule of the format is
// described, with an example, in LayoutFormat.md beside this header.
//
//   { "layout": 1, "root": { "kind": "panel", "name": "Panel", "children": [ ... ] },
//     "timeline": { "fps": 60, "length": 24, "clips": { "in": [0, 12] },
//                   "tracks": [ { "node": "Panel", "prop": "opacity", "keys": [[0, 0], [12, 255]] } ] } }
//
// Paths are given as the game writes them: "X.csb" is read from "X.layout.json", any other name as it stands,
// through the search paths of Files. Parsed files are cached (reset() forgets them); every load builds new
// nodes. An "include" entry stands for the root of another layout file with the entry's own fields on top.
// The loader tolerates what it does not understand (debug line, field ignored); checkFormat() lists it.
// A missing or malformed file gives null and a debug line.
class LayoutLoader {
public:
    static LayoutLoader& instance();
    ~LayoutLoader();

    void reset();

    // A new autoreleased tree, or null.
    Node* loadTree(const std::string& path);
    // The user data of the root's first child of that name in loadTree(path)'s tree ("" when the file gives
    // no tree or the root has no such child). A file that includes none is built once for this while it
    // stays cached: a sheet of values read again and again costs a lookup.
    std::string childUserData(const std::string& path, const std::string& childName);
    // A new autoreleased timeline (empty when the file has none), or null when the file cannot be read.
    Timeline* loadTimeline(const std::string& path);

    // Every unknown kind or field, wrong value type, unreadable include or timeline fault of the file and of
    // the files it includes, as "file: place: problem" lines. Empty when the file is sound.
    std::vector<std::string> checkFormat(const std::string& path);

    // "res/Objects/27_MessageBox.csb" -> "res/Objects/27_MessageBox.layout.json".
    static std::string fileNameFor(const std::string& path);

    // Includes nested deeper than this are refused (this also ends include cycles).
    static constexpr int kMaxIncludeDepth = 12;

    struct Impl; // the cache of parsed files, private to the loader's source

private:
    LayoutLoader();
    std::unique_ptr<Impl> mImpl;
};

} // namespace stage
