/*
 * Creates autoreleased pictures whose content size follows their rectangle.
 */
#include "stage/scene/Picture.h"

#include "stage/system/Files.h"

namespace stage {

Picture* Picture::create(const std::string& file, Rect rect) {
    auto* picture = new Picture();
    if (!picture->init()) {
        delete picture;
        return nullptr;
    }
    picture->mFile = file;
    if (!file.empty()) {
        // The result isn't used: a missing file still yields a picture, and an empty name skips
        // the check.
        Files::instance().existsOrReport(file);
    }
    picture->setRect(rect);
    picture->autorelease();
    return picture;
}

void Picture::setRect(Rect rect) {
    mRect = rect;
    setContentSize(Size{rect.width, rect.height});
}

} // namespace stage
