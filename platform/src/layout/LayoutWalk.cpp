/*
 * Recurses through a layout's JSON, either creating and joining nodes or only checking the same
 * structure. entry guards the nesting and entryAt picks node or include; both of these handle
 * children before fields, and each child goes through entry again before adopt joins it to its
 * parent. An entry that fails is reported and left out, and the walk goes on with its siblings.
 * The list of open files works as a stack: the caller pushes the outermost file, and include
 * pushes and pops the others.
 */
#include "LayoutWalk.h"

#include "LayoutFields.h"

#include "stage/scene/Node.h"
#include "stage/system/Log.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Pager.h"

namespace stage::layout {

void Walk::report(const std::string& where, const std::string& what) {
    std::string line = (files.empty() ? std::string("?") : files.back().name) + ": " + where + ": " + what;
    if (mProblems != nullptr) {
        mProblems->push_back(line);
    } else {
        Log::debug("Layout: " + line);
    }
}

// The document must be an object, which Impl::open has already ensured.
void Walk::checkTopLevel(const Json& document) {
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        const std::string name = text(it->name);
        if (name == "layout") {
            if (!it->value.IsInt() || it->value.GetInt() != 1) {
                report("file", "\"layout\" must be 1");
            }
        } else if (name == "root") {
            if (!it->value.IsObject()) {
                report("file", "\"root\" must be an object");
            }
        } else if (name == "timeline") {
            // checked by the timeline reader
        } else {
            report("file", "unknown field \"" + name + "\"");
        }
    }
    if (!document.HasMember("layout")) {
        report("file", "missing \"layout\": 1");
    }
    if (!document.HasMember("root")) {
        report("file", "missing \"root\"");
    }
}

Built Walk::entry(const Json& value, const std::string& where, int depth) {
    // Bounds the recursion, which the parser does not do since it accepts any nesting. An include
    // and the root it brings in take two levels, whereas depth counts includes alone. Refusing
    // before the increment keeps the counter balanced.
    if (mNesting >= kMaxNesting) {
        report(where, "nodes nested too deep");
        return {};
    }
    ++mNesting;
    Built built = entryAt(value, where, depth);
    --mNesting;
    return built;
}

Built Walk::entryAt(const Json& value, const std::string& where, int depth) {
    if (!value.IsObject()) {
        report(where, "entry is not an object");
        return {};
    }
    // The place grows on the way down: child 0, named "title", of a root named "main" is reported
    // as "root(main)/0(title)".
    std::string place = where;
    if (const Json* name = member(value, "name"); name != nullptr && name->IsString()) {
        place += "(" + text(*name) + ")";
    }
    const Json* kindName = member(value, "kind");
    if (kindName == nullptr || !kindName->IsString()) {
        report(place, "missing \"kind\"");
        return {};
    }
    const Kind kind = kindOf(text(*kindName));
    if (kind == Kind::Unknown) {
        report(place, "unknown kind \"" + text(*kindName) + "\"");
        return {};
    }
    if (kind == Kind::Include) {
        return include(value, place, depth);
    }
    return node(kind, value, place, depth);
}

Built Walk::node(Kind kind, const Json& value, const std::string& where, int depth) {
    Built built;
    built.kind = kind;
    // When only checking, node stays null, so callers must judge success by ok.
    built.ok = true;
    if (mBuild) {
        built.node = createNode(kind, value);
        if (built.node == nullptr) {
            report(where, std::string("cannot create a ") + nameOf(kind));
            return {};
        }
        // Set before the fields are read, so that the entry's own "touch" has the last word.
        if (auto* control = dynamic_cast<Control*>(built.node)) {
            control->setTouchEnabled(touchByDefault(kind));
        }
    }
    // Children go in before the fields, so a pager has its pages by the time "page" is read.
    if (const Json* list = member(value, "children")) {
        children(built, *list, where, depth);
    }
    fields(built, value, where, false);
    return built;
}

Built Walk::include(const Json& value, const std::string& where, int depth) {
    const Json* fileName = member(value, "file");
    if (fileName == nullptr || !fileName->IsString()) {
        report(where, "include without \"file\"");
        return {};
    }
    const std::string file = text(*fileName);
    // Set before the steps that can fail: a file not found now may be found later, so
    // childUserData must not keep this result either.
    mFollowedInclude = true;
    if (depth >= LayoutLoader::kMaxIncludeDepth) {
        report(where, "includes nested too deep at \"" + file + "\"");
        return {};
    }
    std::string why;
    auto source = mCache.open(file, why);
    if (!source) {
        report(where, "cannot include \"" + file + "\": " + why);
        return {};
    }
    // Full paths are compared, so another spelling of an open file is still recognised. Finished
    // files have been popped, which lets one file be included twice side by side.
    for (const File& open : files) {
        if (open.fullPath == source->fullPath) {
            report(where, "include cycle through \"" + file + "\"");
            return {};
        }
    }
    const Json* root = member(source->document->json, "root");
    if (root == nullptr || !root->IsObject()) {
        report(where, "included \"" + file + "\" has no root");
        return {};
    }
    files.push_back({source->name, source->fullPath});
    Built built = entry(*root, "root", depth + 1);
    // Popped before the entry's own children and fields are read, so their faults are reported
    // against the including file.
    files.pop_back();
    if (!built.ok) {
        return {};
    }
    // The entry's own children and fields go on top of the included root.
    if (const Json* list = member(value, "children")) {
        children(built, *list, where, depth);
    }
    // built.kind is that of the included root: if the root is a button, the fields here are read
    // as a button's.
    fields(built, value, where, true);
    return built;
}

void Walk::children(Built& parent, const Json& value, const std::string& where, int depth) {
    if (!value.IsArray()) {
        report(where, "\"children\" must be an array");
        return;
    }
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
        // The index is the position in the array, so a skipped child does not shift the places of
        // those after it.
        const std::string place = where + "/" + std::to_string(i);
        Built child = entry(value[i], place, depth);
        if (child.ok) {
            adopt(parent, child, value[i], place);
        }
    }
}

void Walk::adopt(Built& parent, Built& child, const Json& value, const std::string& where) {
    // Tested in both modes, so a check finds it too, and the casts to Control below depend on it.
    // For an include, child.kind is the kind of the included root.
    if (holdsItems(parent.kind) && !isWidget(child.kind)) {
        std::string label = where;
        if (const Json* name = member(value, "name"); name != nullptr && name->IsString()) {
            label += "(" + text(*name) + ")";
        }
        report(label,
               std::string("a ") + nameOf(parent.kind) + " holds widgets only, not a " + nameOf(child.kind));
        return;
    }
    if (!mBuild) {
        return;
    }
    if (parent.kind == Kind::List) {
        static_cast<ListBox*>(parent.node)->pushItem(static_cast<Control*>(child.node));
    } else if (parent.kind == Kind::Pager) {
        static_cast<Pager*>(parent.node)->addPage(static_cast<Control*>(child.node));
    } else {
        parent.node->attach(child.node);
    }
}

void Walk::fields(Built& target, const Json& value, const std::string& where, bool isInclude) {
    const std::function<void(const std::string&)> atEntry = [&](const std::string& what) {
        report(where, what);
    };
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
        const std::string name = text(it->name);
        // On an include, "file" names the layout and is kept from the readers, even when the
        // included root is a picture with a "file" of its own.
        if (name == "kind" || name == "children" || (isInclude && name == "file")) {
            continue;
        }
        // Field holds references to name and atEntry, so it is valid only during this call and a
        // reader must not keep it.
        readField(Field{target.kind, target.node, name, it->value, atEntry});
    }
}

} // namespace stage::layout
