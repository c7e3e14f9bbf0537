// How a light widget tree paints: translucent groups through an offscreen bitmap at the device's
// pixel size, direct drawing where the graphics applies the opacity itself, buffered subtrees
// repainted only after an invalidation, and the parent's paint skipped where opaque children
// cover it.
#include "tests/support/graphics/CPixelSurface.h"
#include "tests/support/gui/CTestLightWidget.h"
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace Vesk;
using TestSupport::CPixelSurface;
using TestSupport::CTestLightWidget;

namespace {

constexpr Core::CColor kRed{255, 0, 0};
constexpr Core::CColor kBlue{0, 0, 255};

// Premultiplied channels within one step of the expected word.
bool Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1)
            return false;
    }
    return true;
}

// Red 20 x 20 parent with a blue 10 x 10 child in its top-left corner.
struct CGroup {
    CGroup() { parent.AddChild(&child, 0, nullptr); }
    ~CGroup() { parent.RemoveAllChildren(); }
    void Paint(CPixelSurface& surface) { parent.GetDrawGraphics().Draw(surface.Surface()); }

    CTestLightWidget parent{{20, 20}, kRed};
    CTestLightWidget child{{10, 10}, kBlue};
};

} // namespace

// A translucent group is composited as a whole: where the child covers the parent only the child
// shows, at the group's opacity, on every device scale.
TEST(LightWidgetDraw, TranslucentGroupIsCompositedOffscreen)
{
    for (const double scale : {1.0, 2.0}) {
        CGroup group;
        group.parent.SetOpacity(0.5F);
        CPixelSurface surface(20, 20, scale);
        group.Paint(surface);
        EXPECT_TRUE(Near(surface.UnitPixel(5, 5), 0x80000080)) << std::hex << surface.UnitPixel(5, 5);
        EXPECT_TRUE(Near(surface.UnitPixel(15, 15), 0x80800000)) << std::hex << surface.UnitPixel(15, 15);
        EXPECT_EQ(group.parent.Fill().opacity, 1.0) << "with children the graphics does not apply alpha";
    }
}

TEST(LightWidgetDraw, LoneWidgetAppliesOpacityItselfWhenItsGraphicsCan)
{
    for (const bool applies : {true, false}) {
        CTestLightWidget widget({10, 10}, kRed);
        widget.Fill().appliesOpacity = applies;
        widget.SetOpacity(0.5F);
        CPixelSurface surface(10, 10, 1.0);
        widget.GetDrawGraphics().Draw(surface.Surface());
        if (applies) {
            EXPECT_EQ(widget.Fill().opacity, 0.5) << "asked to apply the opacity itself";
        }
        EXPECT_TRUE(Near(surface.Pixel(4, 4), 0x80800000)) << applies << std::hex << surface.Pixel(4, 4);
    }
}

TEST(LightWidgetDraw, BufferedSubtreeRepaintsOnlyAfterAnInvalidation)
{
    CGroup group;
    group.parent.SetBuffered(true);
    CPixelSurface surface(20, 20, 1.0);
    group.Paint(surface);
    group.Paint(surface);
    EXPECT_EQ(group.parent.Fill().draws, 1);
    EXPECT_EQ(group.child.Fill().draws, 1);
    EXPECT_TRUE(Near(surface.Pixel(15, 15), 0xFFFF0000));

    group.child.Fill().Announce({0, 0, 2, 2});
    group.Paint(surface);
    EXPECT_EQ(group.child.Fill().draws, 2);
    group.parent.SetBuffered(false);
    group.Paint(surface);
    EXPECT_EQ(group.child.Fill().draws, 3);
}

// The parent does not paint where its shown children cover it opaquely at full opacity, also
// through a transparent child's own children.
TEST(LightWidgetDraw, OpaqueChildrenCutThemselvesOutOfTheParentPaint)
{
    struct Case {
        const char* name;
        float childOpacity;
        bool childTransparent;
        bool childShown;
        double scale;
        int parentDraws;
    };
    const Case cases[] = {
        {"opaque cover", 1.0F, false, true, 1.0, 0},
        {"through a transparent child", 1.0F, true, true, 1.0, 0},
        {"translucent cover", 0.5F, false, true, 1.0, 1},
        {"hidden cover", 1.0F, false, false, 1.0, 1},
        {"fully covered at a fractional scale", 1.0F, false, true, 1.5, 0},
    };
    for (const Case& c : cases) {
        CTestLightWidget parent({20, 20}, kRed);
        CTestLightWidget cover({20, 20}, kBlue);
        CTestLightWidget inner({20, 20}, kBlue);
        parent.AddChild(&cover, 0, nullptr);
        cover.Fill().transparent = c.childTransparent;
        if (c.childTransparent) {
            cover.Fill().color = {0, 255, 0};
            cover.AddChild(&inner, 0, nullptr);
        }
        cover.SetOpacity(c.childOpacity);
        cover.Show(c.childShown);
        CPixelSurface surface(20, 20, c.scale);
        parent.GetDrawGraphics().Draw(surface.Surface());
        EXPECT_EQ(parent.Fill().draws, c.parentDraws) << c.name;
        cover.RemoveAllChildren();
        parent.RemoveAllChildren();
    }
}

TEST(LightWidgetDraw, HiddenWidgetDrawsNothing)
{
    CGroup group;
    group.parent.Show(false);
    CPixelSurface surface(20, 20, 1.0);
    group.Paint(surface);
    EXPECT_EQ(group.parent.Fill().draws + group.child.Fill().draws, 0);
    EXPECT_EQ(surface.Pixel(5, 5), 0U);
}
