#include "stage/layout/LayoutLoader.h"

#include "stage/layout/Timeline.h"
#include "stage/scene/Node.h"
#include "stage/scene/Picture.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stage/widgets/Control.h"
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

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace stage {

namespace {

using Json = rapidjson::Value;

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

struct KindName {
    const char* name;
    Kind kind;
};

const KindName kKinds[] = {
    {"node", Kind::Node},       {"panel", Kind::Panel}, {"button", Kind::Button}, {"text", Kind::Text},
    {"input", Kind::Input},     {"image", Kind::Image}, {"slider", Kind::Slider}, {"bar", Kind::Bar},
    {"list", Kind::List},       {"pager", Kind::Pager}, {"scroll", Kind::Scroll}, {"picture", Kind::Picture},
    {"include", Kind::Include},
};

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

bool isWidget(Kind kind) {
    return kind != Kind::Node && kind != Kind::Picture && kind != Kind::Include && kind != Kind::Unknown;
}

bool touchByDefault(Kind kind) {
    return kind == Kind::Button || kind == Kind::Slider || kind == Kind::Input || kind == Kind::List ||
           kind == Kind::Pager || kind == Kind::Scroll;
}

std::string memberName(const Json& name) {
    return std::string(name.GetString(), name.GetStringLength());
}

std::string text(const Json& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

// Finite and within float range: 1e39 is a sound double but no float.
bool fitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

// An array of exactly `count` numbers (or `count` to `maxCount`).
std::optional<std::vector<float>> numbers(const Json& value, size_t count, size_t maxCount = 0) {
    if (maxCount < count) {
        maxCount = count;
    }
    if (!value.IsArray() || value.Size() < count || value.Size() > maxCount) {
        return std::nullopt;
    }
    std::vector<float> out;
    for (const Json& item : value.GetArray()) {
        if (!item.IsNumber() || !fitsFloat(item.GetDouble())) {
            return std::nullopt;
        }
        out.push_back(static_cast<float>(item.GetDouble()));
    }
    return out;
}

// Colour channels: integers 0..255.
std::optional<std::vector<uint8_t>> channels(const Json& value, size_t count, size_t maxCount) {
    if (!value.IsArray() || value.Size() < count || value.Size() > maxCount) {
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    for (const Json& item : value.GetArray()) {
        if (!item.IsInt() || item.GetInt() < 0 || item.GetInt() > 255) {
            return std::nullopt;
        }
        out.push_back(static_cast<uint8_t>(item.GetInt()));
    }
    return out;
}

std::optional<Align> alignOf(const Json& value) {
    if (!value.IsString()) {
        return std::nullopt;
    }
    const std::string name = text(value);
    if (name == "left") {
        return Align::Left;
    }
    if (name == "centre") {
        return Align::Centre;
    }
    if (name == "right") {
        return Align::Right;
    }
    return std::nullopt;
}

} // namespace

struct LayoutLoader::Impl {
    struct Document {
        rapidjson::Document json;
        std::shared_ptr<const TimelineData> timeline; // parsed on first request
    };
    std::map<std::string, std::shared_ptr<Document>> documents; // by full path

    struct Source {
        std::shared_ptr<Document> document;
        std::string fullPath;
        std::string name; // the file name as mapped, for messages
    };

    // The parsed file, or null with the reason.
    std::optional<Source> open(const std::string& path, std::string& why) {
        const std::string name = fileNameFor(path);
        const std::string full = Files::instance().fullPath(name);
        // An absolute name comes back unchanged whether or not it exists.
        if (full.empty() || !Files::instance().exists(full)) {
            why = "not found";
            return std::nullopt;
        }
        auto cached = documents.find(full);
        if (cached != documents.end()) {
            return Source{cached->second, full, name};
        }
        auto content = Files::instance().readText(full);
        if (!content) {
            why = "unreadable";
            return std::nullopt;
        }
        auto document = std::make_shared<Document>();
        // Iterative parsing: a deeply nested file cannot exhaust the stack.
        document->json.Parse<rapidjson::kParseIterativeFlag>(content->c_str(), content->size());
        if (document->json.HasParseError()) {
            why = "malformed JSON at offset " + std::to_string(document->json.GetErrorOffset()) + ": " +
                  rapidjson::GetParseError_En(document->json.GetParseError());
            return std::nullopt;
        }
        if (!document->json.IsObject()) {
            why = "not a JSON object";
            return std::nullopt;
        }
        documents[full] = document;
        return Source{document, full, name};
    }
};

namespace {

struct Built {
    Node* node = nullptr; // null when only checking
    Kind kind = Kind::Unknown;
    bool ok = false;
};

// One pass over a layout: builds nodes (build mode) or only checks. Every tolerated fault is reported: as a
// debug line when building, into the list when checking.
class Walk {
public:
    Walk(LayoutLoader::Impl& impl, bool build, std::vector<std::string>* problems)
        : mImpl(impl), mBuild(build), mProblems(problems) {}

    struct Frame {
        std::string name;
        std::string fullPath;
    };
    std::vector<Frame> files;

    void report(const std::string& where, const std::string& what) {
        std::string line =
            (files.empty() ? std::string("?") : files.back().name) + ": " + where + ": " + what;
        if (mProblems != nullptr) {
            mProblems->push_back(line);
        } else {
            Log::debug("Layout: " + line);
        }
    }

    Built entry(const Json& value, const std::string& where, int depth);
    void checkTopLevel(const Json& document);

private:
    // Levels of nodes, includes counted in; far beyond any real layout.
    static constexpr int kMaxNesting = 200;

    Built entryAt(const Json& value, const std::string& where, int depth);
    Built include(const Json& value, const std::string& where, int depth);
    Node* create(Kind kind, const Json& value);
    void children(Built& parent, const Json& value, const std::string& where, int depth);
    void fields(Built& target, const Json& value, const std::string& where, bool isInclude);
    void field(Built& target, const std::string& name, const Json& value, const std::string& where);

    LayoutLoader::Impl& mImpl;
    bool mBuild;
    std::vector<std::string>* mProblems;
    int mNesting = 0;
};

void Walk::checkTopLevel(const Json& document) {
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        const std::string name = memberName(it->name);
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
    std::string place = where;
    auto nameIt = value.FindMember("name");
    if (nameIt != value.MemberEnd() && nameIt->value.IsString()) {
        place += "(" + text(nameIt->value) + ")";
    }
    auto kindIt = value.FindMember("kind");
    if (kindIt == value.MemberEnd() || !kindIt->value.IsString()) {
        report(place, "missing \"kind\"");
        return {};
    }
    const Kind kind = kindOf(text(kindIt->value));
    if (kind == Kind::Unknown) {
        report(place, "unknown kind \"" + text(kindIt->value) + "\"");
        return {};
    }
    if (kind == Kind::Include) {
        return include(value, place, depth);
    }
    Built built;
    built.kind = kind;
    built.ok = true;
    if (mBuild) {
        built.node = create(kind, value);
        if (built.node == nullptr) {
            report(place, std::string("cannot create a ") + nameOf(kind));
            return {};
        }
        if (auto* control = dynamic_cast<Control*>(built.node)) {
            control->setTouchEnabled(touchByDefault(kind));
        }
    }
    auto childrenIt = value.FindMember("children");
    if (childrenIt != value.MemberEnd()) {
        children(built, childrenIt->value, place, depth);
    }
    fields(built, value, place, false);
    return built;
}

Built Walk::include(const Json& value, const std::string& where, int depth) {
    auto fileIt = value.FindMember("file");
    if (fileIt == value.MemberEnd() || !fileIt->value.IsString()) {
        report(where, "include without \"file\"");
        return {};
    }
    const std::string file = text(fileIt->value);
    if (depth >= LayoutLoader::kMaxIncludeDepth) {
        report(where, "includes nested too deep at \"" + file + "\"");
        return {};
    }
    std::string why;
    auto source = mImpl.open(file, why);
    if (!source) {
        report(where, "cannot include \"" + file + "\": " + why);
        return {};
    }
    for (const Frame& open : files) {
        if (open.fullPath == source->fullPath) {
            report(where, "include cycle through \"" + file + "\"");
            return {};
        }
    }
    const Json& document = source->document->json;
    auto rootIt = document.FindMember("root");
    if (rootIt == document.MemberEnd() || !rootIt->value.IsObject()) {
        report(where, "included \"" + file + "\" has no root");
        return {};
    }
    files.push_back({source->name, source->fullPath});
    Built built = entry(rootIt->value, "root", depth + 1);
    files.pop_back();
    if (!built.ok) {
        return {};
    }
    auto childrenIt = value.FindMember("children");
    if (childrenIt != value.MemberEnd()) {
        children(built, childrenIt->value, where, depth);
    }
    fields(built, value, where, true);
    return built;
}

Node* Walk::create(Kind kind, const Json& value) {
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
    case Kind::Picture: {
        std::string file;
        Rect rect{};
        auto fileIt = value.FindMember("file");
        if (fileIt != value.MemberEnd() && fileIt->value.IsString()) {
            file = text(fileIt->value);
        }
        auto rectIt = value.FindMember("rect");
        if (rectIt != value.MemberEnd()) {
            if (auto r = numbers(rectIt->value, 4)) {
                rect = Rect{(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
            }
        }
        return Picture::create(file, rect);
    }
    case Kind::Include:
    case Kind::Unknown:
        break;
    }
    return nullptr;
}

void Walk::children(Built& parent, const Json& value, const std::string& where, int depth) {
    if (!value.IsArray()) {
        report(where, "\"children\" must be an array");
        return;
    }
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
        const std::string place = where + "/" + std::to_string(i);
        Built child = entry(value[i], place, depth);
        if (!child.ok) {
            continue;
        }
        const bool item = parent.kind == Kind::List || parent.kind == Kind::Pager;
        if (item && !isWidget(child.kind)) {
            std::string label = place;
            if (auto name = value[i].FindMember("name");
                name != value[i].MemberEnd() && name->value.IsString()) {
                label += "(" + text(name->value) + ")";
            }
            report(label, std::string("a ") + nameOf(parent.kind) + " holds widgets only, not a " +
                              nameOf(child.kind));
            continue;
        }
        if (!mBuild) {
            continue;
        }
        if (parent.kind == Kind::List) {
            static_cast<ListBox*>(parent.node)->pushItem(static_cast<Control*>(child.node));
        } else if (parent.kind == Kind::Pager) {
            static_cast<Pager*>(parent.node)->addPage(static_cast<Control*>(child.node));
        } else {
            parent.node->attach(child.node);
        }
    }
}

void Walk::fields(Built& target, const Json& value, const std::string& where, bool isInclude) {
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
        const std::string name = memberName(it->name);
        if (name == "kind" || name == "children" || (isInclude && name == "file")) {
            continue;
        }
        field(target, name, it->value, where);
    }
}

void Walk::field(Built& target, const std::string& name, const Json& value, const std::string& where) {
    const Kind kind = target.kind;
    Node* node = target.node;
    auto* control = dynamic_cast<Control*>(node);
    auto bad = [&](const char* expected) { report(where, "\"" + name + "\" must be " + expected); };
    auto widgetOnly = [&]() {
        if (!isWidget(kind)) {
            report(where, "\"" + name + "\" does not apply to a " + nameOf(kind));
            return false;
        }
        return true;
    };

    if (name == "name") {
        if (!value.IsString()) {
            return bad("a string");
        }
        if (node) {
            node->setName(text(value));
        }
    } else if (name == "visible") {
        if (!value.IsBool()) {
            return bad("true or false");
        }
        if (node) {
            node->setVisible(value.GetBool());
        }
    } else if (name == "enabled" || name == "touch" || name == "flipX") {
        if (!widgetOnly()) {
            return;
        }
        if (!value.IsBool()) {
            return bad("true or false");
        }
        if (control == nullptr) {
            return;
        }
        if (name == "enabled") {
            control->setEnabled(value.GetBool());
        } else if (name == "touch") {
            control->setTouchEnabled(value.GetBool());
        } else {
            control->setFlippedX(value.GetBool());
        }
    } else if (name == "opacity") {
        if (!value.IsInt() || value.GetInt() < 0 || value.GetInt() > 255) {
            return bad("an integer 0 to 255");
        }
        if (node) {
            node->setOpacity(value.GetInt());
        }
    } else if (name == "color") {
        auto c = channels(value, 3, 3);
        if (!c) {
            return bad("[r, g, b] of 0 to 255");
        }
        if (node) {
            node->setColor(Rgb{(*c)[0], (*c)[1], (*c)[2]});
        }
    } else if (name == "pos") {
        auto v = numbers(value, 2);
        if (!v) {
            return bad("[x, y]");
        }
        if (node) {
            node->setPosition(Vec2{(*v)[0], (*v)[1]});
        }
    } else if (name == "size") {
        auto v = numbers(value, 2);
        if (!v || (*v)[0] < 0 || (*v)[1] < 0) {
            return bad("[width, height], not negative");
        }
        if (node) {
            node->setContentSize(Size{(*v)[0], (*v)[1]});
        }
    } else if (name == "scale") {
        if (!value.IsNumber() || !fitsFloat(value.GetDouble())) {
            return bad("a number");
        }
        if (node) {
            node->setScale(static_cast<float>(value.GetDouble()));
        }
    } else if (name == "userData") {
        if (!value.IsString()) {
            return bad("a string");
        }
        if (node) {
            node->setUserData(text(value));
        }
    } else if (name == "text" && (kind == Kind::Text || kind == Kind::Input)) {
        if (!value.IsString()) {
            return bad("a string");
        }
        if (auto* label = dynamic_cast<TextLabel*>(node)) {
            label->setText(text(value));
        } else if (auto* input = dynamic_cast<TextInput*>(node)) {
            input->setText(text(value));
        }
    } else if (name == "textColor" && (kind == Kind::Text || kind == Kind::Input)) {
        auto c = channels(value, 3, 4);
        if (!c) {
            return bad("[r, g, b, a] of 0 to 255");
        }
        const Rgba colour{(*c)[0], (*c)[1], (*c)[2], c->size() == 4 ? (*c)[3] : uint8_t(255)};
        if (auto* label = dynamic_cast<TextLabel*>(node)) {
            label->setTextColor(colour);
        } else if (auto* input = dynamic_cast<TextInput*>(node)) {
            input->setTextColor(colour);
        }
    } else if (name == "align" && (kind == Kind::Text || kind == Kind::Input)) {
        auto align = alignOf(value);
        if (!align) {
            return bad("\"left\", \"centre\" or \"right\"");
        }
        if (auto* label = dynamic_cast<TextLabel*>(node)) {
            label->setAlignment(*align);
        } else if (auto* input = dynamic_cast<TextInput*>(node)) {
            input->setAlignment(*align);
        }
    } else if (name == "placeholder" && kind == Kind::Input) {
        if (!value.IsString()) {
            return bad("a string");
        }
        if (auto* input = dynamic_cast<TextInput*>(node)) {
            input->setPlaceholder(text(value));
        }
    } else if (name == "title" && kind == Kind::Button) {
        if (!value.IsString()) {
            return bad("a string");
        }
        if (auto* button = dynamic_cast<PushButton*>(node)) {
            button->setTitle(text(value));
        }
    } else if (name == "titleColor" && kind == Kind::Button) {
        auto c = channels(value, 3, 3);
        if (!c) {
            return bad("[r, g, b] of 0 to 255");
        }
        if (auto* button = dynamic_cast<PushButton*>(node)) {
            button->setTitleColor(Rgb{(*c)[0], (*c)[1], (*c)[2]});
        }
    } else if (name == "percent" && kind == Kind::Slider) {
        if (!value.IsInt() || value.GetInt() < 0 || value.GetInt() > 100) {
            return bad("an integer 0 to 100");
        }
        if (auto* slider = dynamic_cast<PercentSlider*>(node)) {
            slider->setPercent(value.GetInt());
        }
    } else if (name == "percent" && kind == Kind::Bar) {
        if (!value.IsNumber() || value.GetDouble() < 0 || value.GetDouble() > 100) {
            return bad("a number 0 to 100");
        }
        if (auto* bar = dynamic_cast<ProgressBar*>(node)) {
            bar->setPercent(static_cast<float>(value.GetDouble()));
        }
    } else if (name == "innerSize" && kind == Kind::Scroll) {
        auto v = numbers(value, 2);
        if (!v || (*v)[0] < 0 || (*v)[1] < 0) {
            return bad("[width, height], not negative");
        }
        if (auto* scroll = dynamic_cast<ScrollBox*>(node)) {
            scroll->setInnerSize(Size{(*v)[0], (*v)[1]});
        }
    } else if (name == "scrollBar" && (kind == Kind::Scroll || kind == Kind::List)) {
        if (!value.IsBool()) {
            return bad("true or false");
        }
        if (auto* scroll = dynamic_cast<ScrollBox*>(node)) {
            scroll->setScrollBarEnabled(value.GetBool());
        } else if (auto* list = dynamic_cast<ListBox*>(node)) {
            list->setScrollBarEnabled(value.GetBool());
        }
    } else if (name == "page" && kind == Kind::Pager) {
        if (!value.IsInt()) {
            return bad("an integer");
        }
        if (auto* pager = dynamic_cast<Pager*>(node)) {
            pager->setCurrentPage(value.GetInt());
        }
    } else if (name == "file" && (kind == Kind::Picture || kind == Kind::Image)) {
        if (!value.IsString()) {
            return bad("a string");
        }
        // A picture takes its file when it is made.
        if (auto* image = dynamic_cast<ImageBox*>(node)) {
            image->setImage(text(value));
        }
    } else if (name == "rect" && kind == Kind::Picture) {
        auto v = numbers(value, 4);
        if (!v) {
            return bad("[x, y, width, height]");
        }
        if (auto* picture = dynamic_cast<Picture*>(node)) {
            picture->setRect(Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]});
        }
    } else {
        report(where, "unknown field \"" + name + "\" for a " + nameOf(kind));
    }
}

// Far beyond any real timeline (about 4.6 hours at 60 fps), and well inside int and float precision.
constexpr int kMaxFrame = 1000000;

// The timeline section; faults reported through the walk, the data kept as far as it is sound.
std::shared_ptr<TimelineData> readTimeline(Walk& walk, const Json* value) {
    auto data = std::make_shared<TimelineData>();
    if (value == nullptr) {
        return data;
    }
    if (!value->IsObject()) {
        walk.report("timeline", "must be an object");
        return data;
    }
    bool hasLength = false;
    int lastFrame = 0;
    for (auto it = value->MemberBegin(); it != value->MemberEnd(); ++it) {
        const std::string name = memberName(it->name);
        const Json& v = it->value;
        if (name == "fps") {
            const float fps =
                v.IsNumber() && fitsFloat(v.GetDouble()) ? static_cast<float>(v.GetDouble()) : 0.0f;
            if (!(fps > 0.0f)) {
                walk.report("timeline", "\"fps\" must be a positive number");
            } else {
                data->fps = fps;
            }
        } else if (name == "length") {
            if (!v.IsInt() || v.GetInt() < 0) {
                walk.report("timeline", "\"length\" must be a frame number");
            } else {
                data->length = v.GetInt();
                hasLength = true;
            }
        } else if (name == "clips") {
            if (!v.IsObject()) {
                walk.report("timeline", "\"clips\" must be an object");
                continue;
            }
            for (auto clip = v.MemberBegin(); clip != v.MemberEnd(); ++clip) {
                const std::string clipName = memberName(clip->name);
                const Json& range = clip->value;
                if (!range.IsArray() || range.Size() != 2 || !range[0].IsInt() || !range[1].IsInt() ||
                    range[0].GetInt() < 0 || range[1].GetInt() < range[0].GetInt()) {
                    walk.report("timeline/clips/" + clipName, "must be [start, end] with 0 <= start <= end");
                    continue;
                }
                data->clips[clipName] = TimelineClip{range[0].GetInt(), range[1].GetInt()};
                lastFrame = std::max(lastFrame, range[1].GetInt());
            }
        } else if (name == "tracks") {
            if (!v.IsArray()) {
                walk.report("timeline", "\"tracks\" must be an array");
                continue;
            }
            for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
                const std::string place = "timeline/tracks/" + std::to_string(i);
                const Json& t = v[i];
                if (!t.IsObject()) {
                    walk.report(place, "must be an object");
                    continue;
                }
                TimelineTrack track;
                bool sound = true;
                bool hasProp = false;
                for (auto f = t.MemberBegin(); f != t.MemberEnd(); ++f) {
                    const std::string field = memberName(f->name);
                    const Json& fv = f->value;
                    if (field == "node") {
                        if (!fv.IsString()) {
                            walk.report(place, "\"node\" must be a path of names");
                            sound = false;
                        } else {
                            track.node = text(fv);
                        }
                    } else if (field == "prop") {
                        const std::string prop = fv.IsString() ? text(fv) : std::string();
                        hasProp = true;
                        if (prop == "visible") {
                            track.property = TimelineTrack::Property::Visible;
                        } else if (prop == "opacity") {
                            track.property = TimelineTrack::Property::Opacity;
                        } else if (prop == "x") {
                            track.property = TimelineTrack::Property::X;
                        } else if (prop == "y") {
                            track.property = TimelineTrack::Property::Y;
                        } else if (prop == "scale") {
                            track.property = TimelineTrack::Property::Scale;
                        } else {
                            walk.report(place, "unknown prop \"" + prop + "\"");
                            sound = false;
                        }
                    } else if (field == "keys") {
                        if (!fv.IsArray()) {
                            walk.report(place, "\"keys\" must be an array of [frame, value]");
                            sound = false;
                            continue;
                        }
                        for (const Json& key : fv.GetArray()) {
                            auto pair = numbers(key, 2);
                            // Frames are counted in int: a larger one could not be reached or measured.
                            if (!pair || (*pair)[0] < 0 || (*pair)[0] > kMaxFrame) {
                                walk.report(place, "a key must be [frame, value] with 0 <= frame <= " +
                                                       std::to_string(kMaxFrame));
                                continue;
                            }
                            track.keys.emplace_back((*pair)[0], (*pair)[1]);
                        }
                    } else {
                        walk.report(place, "unknown field \"" + field + "\"");
                    }
                }
                if (!hasProp) {
                    walk.report(place, "missing \"prop\"");
                    sound = false;
                }
                if (!std::is_sorted(track.keys.begin(), track.keys.end(),
                                    [](const auto& a, const auto& b) { return a.first < b.first; })) {
                    walk.report(place, "keys are not in frame order");
                    std::stable_sort(track.keys.begin(), track.keys.end(),
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
                }
                if (!track.keys.empty()) {
                    // Keys lie within 0..kMaxFrame (refused otherwise), so the conversion is exact.
                    lastFrame = std::max(lastFrame, static_cast<int>(std::ceil(track.keys.back().first)));
                }
                if (sound) {
                    data->tracks.push_back(std::move(track));
                }
            }
        } else {
            walk.report("timeline", "unknown field \"" + name + "\"");
        }
    }
    if (!hasLength) {
        data->length = lastFrame;
    }
    for (const auto& [clipName, clip] : data->clips) {
        if (clip.end > data->length) {
            walk.report("timeline/clips/" + clipName, "ends after the last frame");
        }
    }
    return data;
}

const Json* member(const Json& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

} // namespace

LayoutLoader::LayoutLoader() : mImpl(std::make_unique<Impl>()) {}

LayoutLoader::~LayoutLoader() = default;

LayoutLoader& LayoutLoader::instance() {
    static LayoutLoader loader;
    return loader;
}

void LayoutLoader::reset() {
    mImpl->documents.clear();
}

std::string LayoutLoader::fileNameFor(const std::string& path) {
    static const std::string kCsb = ".csb";
    if (path.size() > kCsb.size() && path.compare(path.size() - kCsb.size(), kCsb.size(), kCsb) == 0) {
        return path.substr(0, path.size() - kCsb.size()) + ".layout.json";
    }
    return path;
}

Node* LayoutLoader::loadTree(const std::string& path) {
    std::string why;
    auto source = mImpl->open(path, why);
    if (!source) {
        Log::debug("Layout: cannot load \"" + path + "\": " + why);
        return nullptr;
    }
    Walk walk(*mImpl, true, nullptr);
    walk.files.push_back({source->name, source->fullPath});
    const Json* root = member(source->document->json, "root");
    if (root == nullptr || !root->IsObject()) {
        Log::debug("Layout: \"" + path + "\" has no root");
        return nullptr;
    }
    Built built = walk.entry(*root, "root", 0);
    if (built.node == nullptr) {
        Log::debug("Layout: \"" + path + "\" gave no tree");
    }
    return built.node;
}

Timeline* LayoutLoader::loadTimeline(const std::string& path) {
    std::string why;
    auto source = mImpl->open(path, why);
    if (!source) {
        Log::debug("Layout: cannot load the timeline of \"" + path + "\": " + why);
        return nullptr;
    }
    if (!source->document->timeline) {
        Walk walk(*mImpl, true, nullptr);
        walk.files.push_back({source->name, source->fullPath});
        source->document->timeline = readTimeline(walk, member(source->document->json, "timeline"));
    }
    return Timeline::create(source->document->timeline);
}

std::vector<std::string> LayoutLoader::checkFormat(const std::string& path) {
    std::vector<std::string> problems;
    std::string why;
    auto source = mImpl->open(path, why);
    if (!source) {
        problems.push_back(fileNameFor(path) + ": " + why);
        return problems;
    }
    Walk walk(*mImpl, false, &problems);
    walk.files.push_back({source->name, source->fullPath});
    const Json& document = source->document->json;
    walk.checkTopLevel(document);
    if (const Json* root = member(document, "root"); root != nullptr && root->IsObject()) {
        walk.entry(*root, "root", 0);
    }
    readTimeline(walk, member(document, "timeline"));

    std::vector<std::string> unique;
    for (const std::string& line : problems) {
        if (std::find(unique.begin(), unique.end(), line) == unique.end()) {
            unique.push_back(line);
        }
    }
    return unique;
}

} // namespace stage
