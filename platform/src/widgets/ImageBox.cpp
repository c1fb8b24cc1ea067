/*
 * Builds an autoreleased image widget that stores a file name and has Files check that the file
 * exists.
 */
#include "stage/widgets/ImageBox.h"

#include "stage/system/Files.h"

namespace stage {

ImageBox* ImageBox::create(const std::string& file) {
    auto* widget = new ImageBox();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->setImage(file);
    widget->autorelease();
    return widget;
}

void ImageBox::setImage(const std::string& file) {
    mFile = file;
    // An empty name skips the check.
    if (!file.empty()) {
        Files::instance().existsOrReport(file);
    }
}

} // namespace stage
