/*
 * Builds a number as a row of sprites cut from a digit sheet. create goes through init, which must
 * store the sheet and digit size before setNumber uses them; later setNumber calls rebuild the row
 * from the same sheet. Digits are taken from the low end, so the sprites are made from right to
 * left.
 */
#include "lib/NumberImage.h"

#include "stage/scene/Geometry.h"
#include "stage/scene/Picture.h"

namespace Holvaren::Lib {

NumberImage* NumberImage::create(const std::string& sheetPath, int32_t number, int32_t digitWidth,
                                 int32_t digitHeight) {
    auto* image = new NumberImage();
    if (image->init(sheetPath, number, digitWidth, digitHeight)) {
        image->autorelease();
        return image;
    }
    delete image;
    return nullptr;
}

bool NumberImage::init(const std::string& sheetPath, int32_t number, int32_t digitWidth,
                       int32_t digitHeight) {
    mSheet = sheetPath;
    mDigitWidth = digitWidth;
    mDigitHeight = digitHeight;
    setNumber(number);
    return true;
}

// Divides by ten until one digit is left: 305 becomes 30, then 3, which gives a count of 3.
int32_t NumberImage::getNumberCount(int32_t number) {
    if (number < 0) {
        return 0;
    }
    int32_t count = 1;
    while (number >= 10) {
        number /= 10;
        ++count;
    }
    return count;
}

void NumberImage::setNumber(int32_t number) {
    clearChildren();
    const int32_t count = getNumberCount(number);
    int32_t rest = number;
    // 64-bit positions: large digit widths must not overflow.
    const int64_t width = mDigitWidth;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t digit = rest % 10;
        rest /= 10;
        // The digit selects its column in the sheet: a 7 with a width of 20 is cut from x = 140.
        const stage::Rect rect{static_cast<float>(width * digit), 0.0f, static_cast<float>(mDigitWidth),
                               static_cast<float>(mDigitHeight)};
        stage::Picture* sprite = stage::Picture::create(mSheet, rect);
        if (sprite == nullptr) {
            // The position depends on i alone, so a missing sprite leaves a gap and the other
            // digits keep their places.
            continue;
        }
        // Three digits of width 20 get x = 30, 10 and -10 for i = 0, 1 and 2.
        const int64_t x = (count - i) * width - (width * count) / 2;
        sprite->setPosition(stage::Vec2{static_cast<float>(x), 0.0f});
        attach(sprite);
    }
}

} // namespace Holvaren::Lib
