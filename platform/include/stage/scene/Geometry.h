/*
 * Plain value types for positions, sizes, rectangles and colours, which own nothing and can be
 * copied freely. Each != negates its ==, so a new field has to be added only to ==.
 */
#pragma once

#include <cstdint>

namespace stage {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    // Exact comparison without tolerance: a NaN coordinate makes a value unequal even to itself.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// The all-zero default is what Picture::create passes on when no rectangle is given.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// Starts white, so a new Node has that colour until setColor.
struct Rgb {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

struct Rgba {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

} // namespace stage
