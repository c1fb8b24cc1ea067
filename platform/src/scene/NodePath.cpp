/*
 * Follows a slash-separated path down the tree, one child per segment by name or by "#" and index,
 * and records where it stopped.
 */
#include "stage/scene/NodePath.h"

#include <cerrno>
#include <cstdlib>

#include "stage/scene/Node.h"

namespace stage {

NodePath::Step NodePath::walk(Node* from, const std::string& path) {
    Step step;
    Node* current = from;
    size_t begin = 0;
    // An empty path gives the starting node itself; a null start gives a null node.
    while (current != nullptr && begin <= path.size() && !path.empty()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string segment = path.substr(begin, end - begin);
        // Empty segments are skipped, so "/a//b/" walks like "a/b".
        if (!segment.empty()) {
            Node* next = nullptr;
            if (segment.front() == '#') {
                char* stop = nullptr;
                // Cleared because strtol reports overflow only through errno. "#2" takes the third
                // child; "#", "#2x" and "#-1" match nothing.
                errno = 0;
                const long index = std::strtol(segment.c_str() + 1, &stop, 10);
                // Only a plain index in int range: "#4294967296" must not wrap to the first child.
                if (stop != nullptr && *stop == '\0' && segment.size() > 1 && errno == 0 && index >= 0 &&
                    index < current->childCount()) {
                    next = current->childAt(static_cast<int>(index));
                }
            } else {
                next = current->child(segment);
            }
            if (next == nullptr) {
                // For "a/b/c" without a "c", last is b, segment is "c" and walked is "a/b".
                step.last = current;
                step.segment = segment;
                return step;
            }
            current = next;
            step.walked += (step.walked.empty() ? "" : "/") + segment;
        }
        if (end == path.size()) {
            break;
        }
        begin = end + 1;
    }
    step.node = current;
    return step;
}

} // namespace stage
