#pragma once

#include <string>

#include "stage/scene/Geometry.h"
#include "stage/scene/Node.h"

namespace stage {

// A sprite: a rectangle of a picture file. Nothing is drawn; the file and the rectangle are kept.
class Picture : public Node {
public:
    // An empty rectangle means the whole picture.
    static Picture* create(const std::string& file, Rect rect = Rect{});

    const std::string& getFile() const { return mFile; }
    Rect getRect() const { return mRect; }
    void setRect(Rect rect);

protected:
    Picture() = default;

private:
    std::string mFile;
    Rect mRect;
};

} // namespace stage
