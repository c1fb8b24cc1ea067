#pragma once

#include <string>

namespace stage {

class Node;

// Walks a path of child names joined by "/" from a node: each segment is the first child of that name, "#n"
// the n-th child; empty segments are skipped. Shared by the test driver and the command-line players.
struct NodePath {
    struct Step {
        Node* node = nullptr; // the node reached, null when a segment leads nowhere
        Node* last = nullptr; // the last node reached before the failing segment
        std::string segment;  // the failing segment
        std::string walked;   // the segments walked before it, joined by "/"
    };

    static Step walk(Node* from, const std::string& path);
    static Node* find(Node* from, const std::string& path) { return walk(from, path).node; }
};

} // namespace stage
