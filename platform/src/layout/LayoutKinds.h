#pragma once

#include "LayoutJson.h"

#include <string>

namespace stage {
class Node;
}

// The node kinds a layout entry names, and how each is made.
namespace stage::layout {

enum class Kind {
    Node,
    Panel,
    Button,
    Text,
    Input,
    Image,
    Slider,
    Bar,
    List,
    Pager,
    Scroll,
    Picture,
    Include,
    Unknown
};

Kind kindOf(const std::string& name);
const char* nameOf(Kind kind);
bool isWidget(Kind kind);
// Whether a new widget of the kind takes touches before the entry says otherwise.
bool touchByDefault(Kind kind);
// A list or page view, whose children are widgets only.
bool holdsItems(Kind kind);

// A new autoreleased node of the kind (a picture takes its file and rectangle from the entry), or null for an
// include or unknown kind.
Node* createNode(Kind kind, const Json& entry);

} // namespace stage::layout
