/*
 * Turns JSON values into plain C++ ones for the layout readers. The array readers are all or
 * nothing: one bad element discards the whole result, so a caller never gets a partly filled
 * vector.
 */
#include "LayoutJson.h"

#include <cmath>
#include <limits>

namespace stage::layout {

// The value must already be known to be a string. Passing the stored length keeps a string with an
// embedded zero whole.
std::string text(const Json& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

const Json* member(const Json& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool fitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

std::optional<std::vector<float>> numbers(const Json& value, size_t count, size_t maxCount) {
    // Left at its default of 0, maxCount is raised to count: numbers(value, 4) then refuses both 3
    // and 5 elements.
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

std::optional<std::vector<uint8_t>> channels(const Json& value, size_t count, size_t maxCount) {
    if (!value.IsArray() || value.Size() < count || value.Size() > maxCount) {
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    for (const Json& item : value.GetArray()) {
        // A number written as 255.0 parses as a double, so IsInt refuses it.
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

} // namespace stage::layout
