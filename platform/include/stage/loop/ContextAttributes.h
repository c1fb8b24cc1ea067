#pragma once

namespace stage {

// Bits of the drawing context, requested before the view is made.
struct ContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    bool operator==(const ContextAttributes& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha && depth == o.depth &&
               stencil == o.stencil;
    }
};

} // namespace stage
