#include <gtest/gtest.h>

#include <memory>

#include "qt/QtImages.h"

namespace {

// A 2 x 1 image: a blue pixel, then a red one, in the system's byte order (blue, green, red).
UiImage TwoPixels(int bitsPerPixel) {
    UiImage image;
    image.width = 2;
    image.height = 1;
    image.bitsPerPixel = bitsPerPixel;
    const int bytes = bitsPerPixel / 8;
    image.stride = 2 * bytes;
    image.bits.assign(size_t(image.stride), 0);
    if (bitsPerPixel == 16) {
        // 0RRRRRGG GGGBBBBB, little-endian
        image.bits[0] = 0x1F;
        image.bits[1] = 0x00;
        image.bits[2] = 0x00;
        image.bits[3] = 0x7C;
    } else {
        image.bits[0] = 0xFF;           // first pixel's blue
        image.bits[bytes + 2] = 0xFF;   // second pixel's red
    }
    return image;
}

TEST(QtImages, TheQtPictureKeepsItsPixelsAfterTheSourceIsGone) {
    for (int bits : {32, 24, 16}) {
        SCOPED_TRACE(bits);
        auto source = std::make_unique<UiImage>(TwoPixels(bits));
        QImage picture = ToQImage(*source);
        // The source's pixels are overwritten and then freed: the picture must not look at them.
        std::fill(source->bits.begin(), source->bits.end(), BYTE(0x55));
        source.reset();
        ASSERT_EQ(picture.format(), QImage::Format_RGB32);
        EXPECT_EQ(picture.pixelColor(0, 0).blue(), 255);
        EXPECT_EQ(picture.pixelColor(0, 0).red(), 0);
        EXPECT_EQ(picture.pixelColor(1, 0).red(), 255);
        EXPECT_EQ(picture.pixelColor(1, 0).blue(), 0);
    }
}

TEST(QtImages, ShortOrOddImagesGiveNoPicture) {
    UiImage shortImage = TwoPixels(32);
    shortImage.bits.resize(5);
    UiImage eightBit = TwoPixels(32);
    eightBit.bitsPerPixel = 8;
    EXPECT_TRUE(ToQImage(shortImage).isNull());
    EXPECT_TRUE(ToQImage(eightBit).isNull());
    EXPECT_TRUE(ToQImage(UiImage{}).isNull());
}

}  // namespace
