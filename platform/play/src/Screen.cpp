/*
 * Turns the running node tree into text for the player, and the numbers and paths in that text
 * back into nodes. A print walks the tree depth-first from the root that mSide supplies, sorts
 * lines into groups, and leaves the numbered widgets in mNumbers, which number lookups read until
 * the next print replaces them. Paths are built and resolved against that same root. An invisible
 * node hides its whole subtree.
 */
#include "stage/play/Screen.h"

#include <cstdio>

#include "stage/loop/TouchRouter.h"
#include "stage/scene/Node.h"
#include "stage/scene/NodePath.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/AudioPlayer.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/TextInput.h"
#include "stage/widgets/TextLabel.h"

namespace stage::play {

namespace {

// The text a node shows, if it shows one.
bool shownText(const Node* node, std::string* text) {
    // An empty text still counts as shown, so callers test for emptiness themselves; `text` is
    // written when the result is true.
    if (auto* label = dynamic_cast<const TextLabel*>(node)) {
        *text = label->getText();
        return true;
    }
    if (auto* button = dynamic_cast<const PushButton*>(node)) {
        *text = button->getTitle();
        return true;
    }
    if (auto* field = dynamic_cast<const TextInput*>(node)) {
        *text = field->getText();
        return true;
    }
    return false;
}

bool takesTouches(const Control* control) {
    // A push button has touch on from creation but does not react by itself, so without a listener
    // it does not count; a slider counts without one.
    return control->isTouchEnabled() && (control->hasTouchListener() || control->reactsToTouch());
}

std::string musicName(const std::string& path) {
    if (path.empty()) {
        return "none";
    }
    // With no slash, npos + 1 wraps to 0 and the whole path is kept; with no dot, nothing is cut.
    // "bgm/town.v2.ogg" gives "town.v2".
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

void collectTexts(const Node* node, std::vector<std::string>* out) {
    if (!node->isVisible()) {
        return;
    }
    std::string text;
    if (shownText(node, &text) && !text.empty()) {
        out->push_back(text);
    }
    for (const Node* child : node->children()) {
        collectTexts(child, out);
    }
}

// Tries the node itself, then its children depth-first, so a row that takes touches wins over a
// button inside it.
Control* firstTouchable(Node* node) {
    if (!node->isVisible()) {
        return nullptr;
    }
    if (auto* control = dynamic_cast<Control*>(node); control != nullptr && takesTouches(control)) {
        return control;
    }
    for (Node* child : node->children()) {
        if (Control* found = firstTouchable(child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

struct Screen::Walk {
    struct Group {
        std::string name;
        std::vector<std::string> lines;
    };
    std::vector<Group> groups;
    // Indexes, not pointers, because pushing a group can move the others in memory.
    std::vector<size_t> open; // the groups being walked, innermost last
    std::vector<Watch<Control>> numbers;

    std::vector<std::string>& lines() { return groups[open.back()].lines; }
    std::string number(Control* control) {
        numbers.emplace_back(control);
        return "[" + std::to_string(numbers.size()) + "] ";
    }
};

std::string Screen::escape(const std::string& text) {
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    char hex[8];
    for (size_t i = 0; i < size;) {
        const unsigned char c = bytes[i];
        // Sequence length from the lead byte; 0 marks a byte that cannot start one, such as a
        // stray 0x80..0xBF.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The size check keeps the loop below from reading past the end; leads 0xC0 and 0xC1 are
        // refused as overlong forms.
        bool valid = length != 0 && i + length <= size && !(length == 2 && c < 0xC2);
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
        }
        // A newline becomes \x0a, so a text cannot break a printed line in two.
        if (valid && length == 1 && (c < 0x20 || c == 0x7F)) {
            valid = false;
        }
        if (!valid) {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
            // One byte is skipped, not the presumed length: 0xE3 followed by "A" gives \xe3 and
            // then "A".
            ++i;
            continue;
        }
        // Doubling the backslash keeps a text that really contains the characters \x41 apart from
        // an escaped byte.
        if (length == 1 && c == '\\') {
            out += "\\\\";
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
    return out;
}

std::string Screen::pathOf(const Node* node) const {
    Node* root = mSide.root ? mSide.root() : nullptr;
    std::string path;
    for (const Node* at = node; at != nullptr && at != root; at = at->parent()) {
        std::string step = at->getName();
        const Node* parent = at->parent();
        // A nameless node, or one after a sibling of its name, is reached by its position.
        if (parent != nullptr && (step.empty() || parent->child(step) != at)) {
            step = "#" + std::to_string(parent->indexOfChild(at));
        }
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

Node* Screen::find(const std::string& path, std::string* why) const {
    Node* at = mSide.root ? mSide.root() : nullptr;
    if (at == nullptr) {
        *why = "no screen is running";
        return nullptr;
    }
    const NodePath::Step step = NodePath::walk(at, path);
    if (step.node == nullptr) {
        *why =
            "no \"" + step.segment + "\" under \"" + (step.walked.empty() ? "the root" : step.walked) + "\"";
    }
    return step.node;
}

Control* Screen::numbered(int n) const {
    // The range is tested while n is still signed, so 0 and negative numbers give null instead of
    // wrapping.
    return n >= 1 && n <= static_cast<int>(mNumbers.size()) ? mNumbers[static_cast<size_t>(n - 1)].get()
                                                            : nullptr;
}

void Screen::walk(Node* node, Walk& out, bool inGroup) const {
    if (!node->isVisible()) {
        return;
    }
    const bool opens = inGroup && mSide.opensGroup && mSide.opensGroup(node);
    if (opens) {
        out.groups.push_back({node->getName(), {}});
        out.open.push_back(out.groups.size() - 1);
    }
    const std::string marks = node->getOpacity() == 0 ? " (transparent)" : "";
    if (auto* list = dynamic_cast<ListBox*>(node)) {
        // A list shows one line per row.
        for (Node* item : list->children()) {
            if (!item->isVisible()) {
                continue;
            }
            std::vector<std::string> texts;
            collectTexts(item, &texts);
            std::string joined;
            for (const std::string& text : texts) {
                joined += (joined.empty() ? "" : " | ") + escape(text);
            }
            Control* touch = firstTouchable(item);
            // A row is numbered for its first touchable widget when nothing covers that widget, as
            // in [3] path "Sword | 120"; otherwise it prints as row "Sword | 120".
            const bool usable = touch != nullptr && TouchRouter::instance().coverOf(touch) == nullptr;
            out.lines().push_back((usable ? out.number(touch) + pathOf(touch) + " " : std::string("row ")) +
                                  "\"" + joined + "\"");
        }
    } else {
        std::string text;
        const bool hasText = shownText(node, &text);
        auto* control = dynamic_cast<Control*>(node);
        if (control != nullptr && takesTouches(control)) {
            const Refusal refusal = TouchRouter::instance().check(control);
            Control* cover = TouchRouter::instance().coverOf(control);
            // A disabled widget is still listed and numbered, with a mark. One that is covered or
            // refused for another reason gets no line, not even its text, though its children are
            // still walked.
            if (cover == nullptr && (refusal == Refusal::None || refusal == Refusal::Disabled ||
                                     refusal == Refusal::DisabledAncestor)) {
                std::string line = out.number(control) + pathOf(control);
                if (hasText && !text.empty()) {
                    line += " \"" + escape(text) + "\"";
                }
                if (refusal != Refusal::None) {
                    line += " (disabled)";
                }
                out.lines().push_back(line + marks);
            }
        } else if (hasText && !text.empty()) {
            out.lines().push_back("\"" + escape(text) + "\"" + marks);
        }
        for (Node* child : node->children()) {
            walk(child, out, true);
        }
    }
    if (opens) {
        // Later siblings go back to the outer group, so their lines print above this group's
        // heading even when drawn after it.
        out.open.pop_back();
    }
}

std::string Screen::print() {
    Walk out;
    out.groups.push_back({"screen", {}});
    out.open.push_back(0);
    if (Node* root = mSide.root ? mSide.root() : nullptr) {
        walk(root, out, true);
    }
    mNumbers = std::move(out.numbers);
    const AudioPlayer& audio = AudioPlayer::instance();
    std::string text = "screen " + (mSide.screenName ? mSide.screenName() : std::string("?")) + " | music " +
                       musicName(audio.music()) +
                       (audio.music().empty()    ? ""
                        : audio.isMusicPlaying() ? ""
                                                 : " (stopped)") +
                       " | banner " + (ADGConnectionForAndroid::instance().isShown() ? "shown" : "hidden") +
                       "\n";
    for (const auto& group : out.groups) {
        // The screen group is kept even when empty, so a blank screen still shows its heading; an
        // overlay without lines disappears.
        if (group.lines.empty() && group.name != "screen") {
            continue;
        }
        text += "== " + group.name + "\n";
        for (const std::string& line : group.lines) {
            text += "  " + line + "\n";
        }
    }
    return text;
}

std::vector<std::string> Screen::visibleStrings() const {
    // Texts are raw here, not escaped, and covered widgets count too, unlike in print(); the
    // widget numbers stay as they were.
    std::vector<std::string> texts;
    if (Node* root = mSide.root ? mSide.root() : nullptr) {
        collectTexts(root, &texts);
    }
    return texts;
}

} // namespace stage::play
