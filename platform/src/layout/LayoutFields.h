#pragma once

#include "LayoutKinds.h"

#include <functional>
#include <string>

namespace stage {
class Node;
}

// The readers of an entry's fields, one per property group. Each takes the fields of its group that apply to
// the entry's kind and leaves every other field to the next reader.
namespace stage::layout {

struct Field {
    Kind kind;
    Node* node; // null when only checking
    const std::string& name;
    const Json& value;
    const std::function<void(const std::string& what)>& report; // a fault at the entry's place

    void bad(const char* expected) const;
};

// name, visible, opacity, color, pos, size, scale, userData: every kind.
bool readNodeField(const Field& field);
// enabled, touch, flipX: widgets (reported, not applied, on any other kind).
bool readSwitchField(const Field& field);
// text, textColor, align (text and input), placeholder (input).
bool readTextField(const Field& field);
// title, titleColor.
bool readButtonField(const Field& field);
// percent: an integer on a slider, a number on a bar.
bool readPercentField(const Field& field);
// innerSize (scroll), scrollBar (scroll and list), page (pager).
bool readScrollField(const Field& field);
// file (picture and image), rect (picture).
bool readPictureField(const Field& field);

// Hands the field to each reader in turn; one that none takes is reported unknown.
void readField(const Field& field);

} // namespace stage::layout
