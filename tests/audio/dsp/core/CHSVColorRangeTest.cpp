#include "audio/dsp/core/CHSVColorRange.h"

#include <gtest/gtest.h>

using Vesk::Audio::DSP::CHSVColorRange;

namespace {

void ExpectColor(const CHSVColorRange& range, double t, int r, int g, int b)
{
    uint8_t rgb[3];
    range.GetColor(t, rgb);
    EXPECT_EQ(rgb[0], r) << t;
    EXPECT_EQ(rgb[1], g) << t;
    EXPECT_EQ(rgb[2], b) << t;
}

} // namespace

TEST(CHSVColorRangeTest, InterpolatesHueSaturationAndValue)
{
    CHSVColorRange range;
    ExpectColor(range, 0.0, 0, 0, 0);
    ExpectColor(range, 0.5, 127, 127, 127);
    ExpectColor(range, 1.0, 255, 255, 255);
    double components[3];
    range.GetColorComponents(0.5, components);
    EXPECT_DOUBLE_EQ(components[0], 0.5);

    // Red to blue runs through green: the hue goes straight from 0 to 4.
    range.SetStartColor(255, 0, 0);
    range.SetEndColor(0, 0, 255);
    EXPECT_DOUBLE_EQ(range.endHue, 4.0);
    ExpectColor(range, 0.5, 0, 255, 0);
    ExpectColor(range, 0.25, 255, 255, 0);

    // Grey has hue 0 and saturation 0.
    range.SetStartColor(100, 100, 100);
    EXPECT_EQ(range.startHue, 0.0);
    EXPECT_EQ(range.startSaturation, 0.0);
    EXPECT_EQ(range.startValue, 100.0);
    // Ties go to red, then green; negative hues wrap.
    double h = 0;
    double s = 0;
    double v = 0;
    CHSVColorRange::RGBToHSV(255, 0, 128, h, s, v);
    EXPECT_NEAR(h, 6.0 - 128.0 / 255.0, 1e-12);
    CHSVColorRange::RGBToHSV(0, 200, 200, h, s, v);
    EXPECT_DOUBLE_EQ(h, 3.0);

    // Positions past the end extrapolate; the hue is held on the circle and bytes saturate.
    range.SetStartColor(0, 0, 128);
    range.SetEndColor(255, 0, 0);
    uint8_t rgb[3];
    range.GetColor(1.2, rgb);
    EXPECT_EQ(rgb[0], 255);
    range.GetColor(-3.0, rgb); // value below 0
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[2], 0);
}
