/*
 * Applies one named field of a layout file to the node being built. readField offers the field to
 * a row of readers; a reader returns true once the name is its own, even when the value is bad and
 * has been reported, and false to pass it on. The node may be null, and then the value is checked
 * and reported but nothing is set.
 */
#include "LayoutFields.h"

#include "stage/scene/Node.h"
#include "stage/scene/Picture.h"
#include "stage/widgets/ImageBox.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/PercentSlider.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/ScrollBox.h"
#include "stage/widgets/TextInput.h"
#include "stage/widgets/TextLabel.h"

namespace stage::layout {

// For opacity the message reads: "opacity" must be an integer 0 to 255.
void Field::bad(const char* expected) const {
    report("\"" + name + "\" must be " + expected);
}

// These fields don't look at the kind, so they hold for every node.
bool readNodeField(const Field& f) {
    const std::string& name = f.name;
    const Json& value = f.value;
    Node* node = f.node;
    if (name == "name") {
        if (!value.IsString()) {
            f.bad("a string");
        } else if (node) {
            node->setName(text(value));
        }
    } else if (name == "visible") {
        if (!value.IsBool()) {
            f.bad("true or false");
        } else if (node) {
            node->setVisible(value.GetBool());
        }
    } else if (name == "opacity") {
        // The type test comes first because GetInt may be called only on an integer. A value
        // written as 128.0 is a double to the parser and is refused.
        if (!value.IsInt() || value.GetInt() < 0 || value.GetInt() > 255) {
            f.bad("an integer 0 to 255");
        } else if (node) {
            node->setOpacity(value.GetInt());
        }
    } else if (name == "color") {
        auto c = channels(value, 3, 3);
        if (!c) {
            f.bad("[r, g, b] of 0 to 255");
        } else if (node) {
            node->setColor(Rgb{(*c)[0], (*c)[1], (*c)[2]});
        }
    } else if (name == "pos") {
        auto v = numbers(value, 2);
        if (!v) {
            f.bad("[x, y]");
        } else if (node) {
            node->setPosition(Vec2{(*v)[0], (*v)[1]});
        }
    } else if (name == "size") {
        auto v = numbers(value, 2);
        if (!v || (*v)[0] < 0 || (*v)[1] < 0) {
            f.bad("[width, height], not negative");
        } else if (node) {
            node->setContentSize(Size{(*v)[0], (*v)[1]});
        }
    } else if (name == "scale") {
        // The range is tested as a double, before the cast below narrows it to a float.
        if (!value.IsNumber() || !fitsFloat(value.GetDouble())) {
            f.bad("a number");
        } else if (node) {
            node->setScale(static_cast<float>(value.GetDouble()));
        }
    } else if (name == "userData") {
        if (!value.IsString()) {
            f.bad("a string");
        } else if (node) {
            node->setUserData(text(value));
        }
    } else {
        // Not a bad value but a name unknown here, so the next reader gets its turn.
        return false;
    }
    return true;
}

// Claims its three names for every kind, so a misplaced one gets a message of its own and not
// "unknown field".
bool readSwitchField(const Field& f) {
    const std::string& name = f.name;
    if (name != "enabled" && name != "touch" && name != "flipX") {
        return false;
    }
    if (!isWidget(f.kind)) {
        f.report("\"" + name + "\" does not apply to a " + nameOf(f.kind));
        return true;
    }
    // Checked before the node is looked at, so a bad value is reported even when there is no node.
    if (!f.value.IsBool()) {
        f.bad("true or false");
        return true;
    }
    auto* control = dynamic_cast<Control*>(f.node);
    if (control == nullptr) {
        return true;
    }
    const bool on = f.value.GetBool();
    if (name == "enabled") {
        control->setEnabled(on);
    } else if (name == "touch") {
        control->setTouchEnabled(on);
    } else {
        control->setFlippedX(on);
    }
    return true;
}

bool readTextField(const Field& f) {
    if (f.kind != Kind::Text && f.kind != Kind::Input) {
        return false;
    }
    const std::string& name = f.name;
    const Json& value = f.value;
    // At most one of these casts is expected to match the kind; with a null node both are null and
    // the branches below just check.
    auto* label = dynamic_cast<TextLabel*>(f.node);
    auto* input = dynamic_cast<TextInput*>(f.node);
    if (name == "text") {
        if (!value.IsString()) {
            f.bad("a string");
        } else if (label) {
            label->setText(text(value));
        } else if (input) {
            input->setText(text(value));
        }
    } else if (name == "textColor") {
        auto c = channels(value, 3, 4);
        if (!c) {
            f.bad("[r, g, b, a] of 0 to 255");
            return true;
        }
        // Alpha is optional: [10, 20, 30] gives an opaque colour with alpha 255, while a fourth
        // channel is used as given.
        const Rgba colour{(*c)[0], (*c)[1], (*c)[2], c->size() == 4 ? (*c)[3] : uint8_t(255)};
        if (label) {
            label->setTextColor(colour);
        } else if (input) {
            input->setTextColor(colour);
        }
    } else if (name == "align") {
        auto align = alignOf(value);
        if (!align) {
            f.bad("\"left\", \"centre\" or \"right\"");
        } else if (label) {
            label->setAlignment(*align);
        } else if (input) {
            input->setAlignment(*align);
        }
    } else if (name == "placeholder" && f.kind == Kind::Input) {
        if (!value.IsString()) {
            f.bad("a string");
        } else if (input) {
            input->setPlaceholder(text(value));
        }
    } else {
        return false;
    }
    return true;
}

// Leaves at once for other kinds, so a title on a label is reported as unknown by readField.
bool readButtonField(const Field& f) {
    if (f.kind != Kind::Button) {
        return false;
    }
    auto* button = dynamic_cast<PushButton*>(f.node);
    if (f.name == "title") {
        if (!f.value.IsString()) {
            f.bad("a string");
        } else if (button) {
            button->setTitle(text(f.value));
        }
    } else if (f.name == "titleColor") {
        // Exactly three channels here, unlike textColor, which may carry alpha.
        auto c = channels(f.value, 3, 3);
        if (!c) {
            f.bad("[r, g, b] of 0 to 255");
        } else if (button) {
            button->setTitleColor(Rgb{(*c)[0], (*c)[1], (*c)[2]});
        }
    } else {
        return false;
    }
    return true;
}

// One name with two rules: a slider takes whole percents, a bar takes fractions too. 37.5 is fine
// for a bar and refused for a slider.
bool readPercentField(const Field& f) {
    if (f.name != "percent") {
        return false;
    }
    const Json& value = f.value;
    if (f.kind == Kind::Slider) {
        if (!value.IsInt() || value.GetInt() < 0 || value.GetInt() > 100) {
            f.bad("an integer 0 to 100");
        } else if (auto* slider = dynamic_cast<PercentSlider*>(f.node)) {
            slider->setPercent(value.GetInt());
        }
    } else if (f.kind == Kind::Bar) {
        // GetDouble accepts integers as well, so 50 and 50.0 both pass. The limits 0 and 100 are
        // included.
        if (!value.IsNumber() || value.GetDouble() < 0 || value.GetDouble() > 100) {
            f.bad("a number 0 to 100");
        } else if (auto* bar = dynamic_cast<ProgressBar*>(f.node)) {
            bar->setPercent(static_cast<float>(value.GetDouble()));
        }
    } else {
        return false;
    }
    return true;
}

// Each name is tied to its kinds in the condition itself, so innerSize on a list isn't claimed
// here.
bool readScrollField(const Field& f) {
    const std::string& name = f.name;
    const Json& value = f.value;
    if (name == "innerSize" && f.kind == Kind::Scroll) {
        auto v = numbers(value, 2);
        if (!v || (*v)[0] < 0 || (*v)[1] < 0) {
            f.bad("[width, height], not negative");
        } else if (auto* scroll = dynamic_cast<ScrollBox*>(f.node)) {
            scroll->setInnerSize(Size{(*v)[0], (*v)[1]});
        }
    } else if (name == "scrollBar" && (f.kind == Kind::Scroll || f.kind == Kind::List)) {
        if (!value.IsBool()) {
            f.bad("true or false");
        } else if (auto* scroll = dynamic_cast<ScrollBox*>(f.node)) {
            scroll->setScrollBarEnabled(value.GetBool());
        } else if (auto* list = dynamic_cast<ListBox*>(f.node)) {
            list->setScrollBarEnabled(value.GetBool());
        }
    } else if (name == "page" && f.kind == Kind::Pager) {
        // No range is checked here; the number goes to the pager as written.
        if (!value.IsInt()) {
            f.bad("an integer");
        } else if (auto* pager = dynamic_cast<Pager*>(f.node)) {
            pager->setCurrentPage(value.GetInt());
        }
    } else {
        return false;
    }
    return true;
}

// file is checked for both kinds but set only on an image box; rect belongs to pictures alone.
bool readPictureField(const Field& f) {
    if (f.name == "file" && (f.kind == Kind::Picture || f.kind == Kind::Image)) {
        if (!f.value.IsString()) {
            f.bad("a string");
        } else if (auto* image = dynamic_cast<ImageBox*>(f.node)) {
            // A picture took its file when it was made.
            image->setImage(text(f.value));
        }
    } else if (f.name == "rect" && f.kind == Kind::Picture) {
        // Four numbers are needed, with no test of their sign, unlike size and innerSize.
        auto v = numbers(f.value, 4);
        if (!v) {
            f.bad("[x, y, width, height]");
        } else if (auto* picture = dynamic_cast<Picture*>(f.node)) {
            picture->setRect(Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]});
        }
    } else {
        return false;
    }
    return true;
}

void readField(const Field& field) {
    using Reader = bool (*)(const Field&);
    // The first reader to return true ends the search. The general node fields come first, then
    // those that depend on the kind; a new reader must be added to this table to be asked at all.
    static const Reader kReaders[] = {readNodeField,    readSwitchField, readTextField,   readButtonField,
                                      readPercentField, readScrollField, readPictureField};
    for (Reader reader : kReaders) {
        if (reader(field)) {
            return;
        }
    }
    // Reached only when no reader knew the name for this kind. A known name with a bad value has
    // been reported already, so it gets one message and not two.
    field.report("unknown field \"" + field.name + "\" for a " + nameOf(field.kind));
}

} // namespace stage::layout
