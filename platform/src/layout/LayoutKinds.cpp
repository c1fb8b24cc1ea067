/*
 * Maps the kind names of a layout to Kind values and back through one table, answers questions
 * about a kind, and creates the matching node. A picture is the one kind whose creation reads the
 * entry; the others are created without it and take their values from the field pass that follows.
 */
#include "LayoutKinds.h"

#include "stage/scene/Node.h"
#include "stage/scene/Picture.h"
#include "stage/widgets/ImageBox.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/PercentSlider.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/ScrollBox.h"
#include "stage/widgets/TextInput.h"
#include "stage/widgets/TextLabel.h"

namespace stage::layout {

namespace {

struct KindName {
    const char* name;
    Kind kind;
};

// Both lookups take the first match, so a name or kind must stand here only once. Unknown has no
// row, hence the "?" from nameOf.
const KindName kKinds[] = {
    {"node", Kind::Node},       {"panel", Kind::Panel}, {"button", Kind::Button}, {"text", Kind::Text},
    {"input", Kind::Input},     {"image", Kind::Image}, {"slider", Kind::Slider}, {"bar", Kind::Bar},
    {"list", Kind::List},       {"pager", Kind::Pager}, {"scroll", Kind::Scroll}, {"picture", Kind::Picture},
    {"include", Kind::Include},
};

// Nothing is reported here: a missing or ill-formed file or rect leaves an empty name or a zero
// rectangle, and Picture::create is called all the same.
Picture* createPicture(const Json& entry) {
    std::string file;
    Rect rect{};
    if (const Json* value = member(entry, "file"); value != nullptr && value->IsString()) {
        file = text(*value);
    }
    if (const Json* value = member(entry, "rect")) {
        if (auto r = numbers(*value, 4)) {
            rect = Rect{(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
        }
    }
    return Picture::create(file, rect);
}

} // namespace

Kind kindOf(const std::string& name) {
    for (const KindName& entry : kKinds) {
        if (name == entry.name) {
            return entry.kind;
        }
    }
    return Kind::Unknown;
}

const char* nameOf(Kind kind) {
    for (const KindName& entry : kKinds) {
        if (entry.kind == kind) {
            return entry.name;
        }
    }
    return "?";
}

// A list of exclusions: a kind added to the enum counts as a widget until it is named here.
// Walk::adopt relies on the answer before it casts a child to Control.
bool isWidget(Kind kind) {
    return kind != Kind::Node && kind != Kind::Picture && kind != Kind::Include && kind != Kind::Unknown;
}

bool touchByDefault(Kind kind) {
    return kind == Kind::Button || kind == Kind::Slider || kind == Kind::Input || kind == Kind::List ||
           kind == Kind::Pager || kind == Kind::Scroll;
}

bool holdsItems(Kind kind) {
    return kind == Kind::List || kind == Kind::Pager;
}

Node* createNode(Kind kind, const Json& entry) {
    switch (kind) {
    case Kind::Node:
        return Node::create();
    case Kind::Panel:
        return Panel::create();
    case Kind::Button:
        return PushButton::create();
    case Kind::Text:
        return TextLabel::create();
    case Kind::Input:
        return TextInput::create();
    case Kind::Image:
        return ImageBox::create();
    case Kind::Slider:
        return PercentSlider::create();
    case Kind::Bar:
        return ProgressBar::create();
    case Kind::List:
        return ListBox::create();
    case Kind::Pager:
        return Pager::create();
    case Kind::Scroll:
        return ScrollBox::create();
    case Kind::Picture:
        return createPicture(entry);
    // An include has no node of its own; Walk puts the included file's root in its place.
    case Kind::Include:
    case Kind::Unknown:
        break;
    }
    return nullptr;
}

} // namespace stage::layout
