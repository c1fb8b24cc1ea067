#pragma once

#include "stage/widgets/Control.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Typed reads of the JSON values a layout file holds. Each gives nothing when the value has the wrong shape;
// the caller reports it.
namespace stage::layout {

using Json = rapidjson::Value;

std::string text(const Json& value);

// The member's value, or null.
const Json* member(const Json& object, const char* name);

// Finite and within float range: 1e39 is a sound double but no float.
bool fitsFloat(double value);

// An array of exactly `count` numbers (or `count` to `maxCount`).
std::optional<std::vector<float>> numbers(const Json& value, size_t count, size_t maxCount = 0);

// Colour channels: `count` to `maxCount` integers 0..255.
std::optional<std::vector<uint8_t>> channels(const Json& value, size_t count, size_t maxCount);

std::optional<Align> alignOf(const Json& value);

} // namespace stage::layout
