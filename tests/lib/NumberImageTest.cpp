/*
 * Reads the sprites of a NumberImage back as digits and positions, to check what it draws for a
 * number, what is left after the number changes, and how digits are counted.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lib/NumberImage.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/Picture.h"

using Holvaren::Lib::NumberImage;

namespace {

// (digit shown, x) of every sprite, in child order.
std::vector<std::pair<int, float>> digits(const NumberImage* image, int width) {
    // The digit comes back from the rectangle cut out of the sheet: x 100 with digits 20 wide
    // gives 100 / 20 = 5.
    std::vector<std::pair<int, float>> out;
    for (stage::Node* child : image->children()) {
        auto* sprite = dynamic_cast<stage::Picture*>(child);
        EXPECT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getFile(), "digits.png");
        EXPECT_FLOAT_EQ(sprite->getPosition().y, 0.0f);
        out.emplace_back(static_cast<int>(sprite->getRect().x) / width, sprite->getPosition().x);
    }
    return out;
}

TEST(NumberImage, DrawsUnitsFirstCentredOnTheOrigin) {
    // Sprite i stands at count * width / 2 - i * width: 3 * 20 / 2 = 30, then 10 and -10.
    NumberImage* image = NumberImage::create("digits.png", 305, 20, 32);
    ASSERT_NE(image, nullptr);
    image->retain();
    EXPECT_EQ(digits(image, 20), (std::vector<std::pair<int, float>>{{5, 30.0f}, {0, 10.0f}, {3, -10.0f}}));
    EXPECT_FLOAT_EQ(dynamic_cast<stage::Picture*>(image->childAt(0))->getRect().height, 32.0f);

    image->setNumber(0);
    EXPECT_EQ(digits(image, 20), (std::vector<std::pair<int, float>>{{0, 10.0f}}));
    // A negative number shows nothing, not even a sign.
    image->setNumber(-4);
    EXPECT_EQ(image->childCount(), 0);
    image->release();

    NumberImage* seven = NumberImage::create("digits.png", 7, 30, 30);
    seven->retain();
    EXPECT_EQ(digits(seven, 30), (std::vector<std::pair<int, float>>{{7, 15.0f}}));
    seven->release();
    stage::Runtime::instance().reset();
}

TEST(NumberImage, CountsDigits) {
    // Zero has one digit; ten is the most an int can have.
    for (auto [number, count] :
         std::vector<std::pair<int, int>>{{0, 1}, {9, 1}, {10, 2}, {2147483647, 10}, {-1, 0}}) {
        EXPECT_EQ(NumberImage::getNumberCount(number), count) << number;
    }
}

} // namespace
