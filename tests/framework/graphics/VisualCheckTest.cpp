// Draws labels, knobs from a film strip and an inline SVG into one picture and writes it as
// "graphics_visual_check.png" beside the test program (in the build tree, whatever the working
// folder), for a person to look at; the test itself checks a few pixels of each part.
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/core/TValue.h"
#include "framework/graphics/CColorDrawer.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/CMultiFilmStripDrawer.h"
#include "framework/graphics/CSVGSourceGraphics.h"
#include "framework/graphics/CSharedBitmapResource.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/graphics/CairoBridge.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/IRGBPixelAccess.h"
#include "framework/graphics/ImageFunctions.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace Vesk;
using namespace Vesk::Graphics;

namespace {

// The strip, the drawer's frame count and the positions of the knobs in the picture all depend on
// these two values.
constexpr int kFrames = 8;
constexpr int kKnob = 40;

// A vertical strip of knob frames: a disc with a pointer turning from -135 to 135 degrees.
ISharedBitmap* MakeKnobStrip()
{
    // The strip is 40 x 320. It is returned as a plain pointer that the caller has to hand on to
    // an owner; the surface that draws on it is gone by then.
    auto* strip = new CDIBBitmap(Core::C2DSize(kKnob, kKnob * kFrames), 32);
    std::unique_ptr<IDrawSurface> surface(strip->CreateSurface());
    for (int frame = 0; frame < kFrames; ++frame) {
        surface->SaveState();
        // Puts the origin at the centre of the frame: y is 20 for frame 0 and 300 for frame 7. The
        // disc's radius of 17 leaves 3 pixels on each side, so it does not run into the next
        // frame.
        surface->GetTransform().Translate(kKnob / 2.0, kKnob / 2.0 + frame * kKnob);
        // Cairo does not save the path together with the state, so it is emptied by hand before
        // each shape.
        surface->GetPath().Clear();
        surface->GetPath().Arc(0, 0, 17, 0, 360);
        IGradientDrawPattern* gradient = surface->GetPatterns().NewLinearGradient(0, -17, 0, 17);
        gradient->AddColorStopRGB(0, 0.55, 0.58, 0.62);
        gradient->AddColorStopRGB(1, 0.18, 0.19, 0.22);
        gradient->SelectAsSource();
        surface->FillPath();
        delete gradient;
        // Turned only after the disc is filled, so the gradient stays light at the top in each
        // frame. Dividing by kFrames - 1 makes the last frame land on 135 exactly; one step is
        // about 38.6 degrees.
        surface->GetTransform().Rotate(-135 + 270.0 * frame / (kFrames - 1));
        surface->GetSource().SetRGB(1.0, 0.6, 0.1);
        surface->GetSettings().SetLineWidth(3);
        surface->GetPath().Clear();
        surface->GetPath().MoveTo(0, -4);
        surface->GetPath().LineTo(0, -15);
        surface->StrokePath();
        surface->RestoreState();
    }
    return strip;
}

void DrawAt(IDrawSurface& surface, I2DGraphics& graphics, int x, int y)
{
    surface.SaveState();
    // Moving comes before clipping, since the clip rectangle starts at the graphics' own origin. A
    // clip can only shrink, so without the restore at the end the next item would be cut away.
    surface.GetTransform().Translate(x, y);
    // As a light widget does: the graphics draws clipped to its rectangle.
    ClipRectangle(surface, Core::C2DRectangle(Core::C2DPoint(0, 0), graphics.GetSize()));
    graphics.Draw(surface);
    surface.RestoreState();
}

TEST(VisualCheckTest, WritesLabelsKnobsAndSVG)
{
    CDIBBitmap picture(Core::C2DSize(420, 200), 32);
    std::unique_ptr<IDrawSurface> surface(picture.CreateSurface());
    CColorDrawer background(Core::CColor(32, 34, 40), false);
    background.SetSize(Core::C2DSize(420, 200));
    background.Draw(*surface);

    // The second label is split into two literals because "b" and "e" are hex digits and would
    // otherwise be read as part of the escape before them.
    const char* labels[] = {"Low Frequency",
                            ("Gain \xC3\x9C"
                             "bersteuerung"),
                            "Master", "Release"};
    int const fits[] = {kFitAbbreviate, kFitEllipsis, kFitNone, kFitTruncate};
    for (int i = 0; i < 4; ++i) {
        Core::TValue<const char*> text;
        text.SetValue(labels[i]);
        CTextDrawer label(text, false);
        label.SetTextColor(Core::CColor(230, 230, 230));
        label.SetBackgroundColor(Core::CColor(60, 64, 74));
        label.SetFitMode(fits[i]);
        label.SetSize(Core::C2DSize(i == 2 ? 90 : 70, 20));
        DrawAt(*surface, label, 10 + i * 100, 10);
    }

    CMultiFilmStripDrawer knob;
    knob.GetCatalog().SetCount(1);
    knob.GetCatalog().SetImageElement(0, new CSharedBitmapResource(MakeKnobStrip(), true, nullptr, "knob", 1.0), nullptr);
    knob.SetFrameCount(kFrames);
    // Needs both the image and the frame count set above: the height of 320 divided by 8 frames
    // gives 40.
    knob.UpdateSize();
    ASSERT_EQ(knob.GetSize().height, kKnob);
    for (int frame = 0; frame < kFrames; ++frame) {
        knob.SetFrame(frame);
        DrawAt(*surface, knob, 10 + frame * 50, 50);
    }

    CSVGSourceGraphics svg;
    Containers::CNamedAttributes attributes;
    attributes.SetValue("viewBox", "0 0 100 60");
    svg.SetSource("<rect x=\"2\" y=\"2\" width=\"96\" height=\"56\" rx=\"10\" fill=\"currentColor\"/>"
                  "<circle cx=\"30\" cy=\"30\" r=\"18\" fill=\"#ffffff\"/>"
                  "<path d=\"M60 45 L75 15 L90 45 Z\" fill=\"#202020\"/>",
                  attributes);
    svg.SetCurrentColor(Core::CColor(40, 120, 220));
    // The view box of 100 x 60 fills 160 x 96 exactly, at a scale of 1.6 in both directions, which
    // the pixel positions checked below rely on.
    svg.SetSize(Core::C2DSize(160, 96));
    DrawAt(*surface, svg, 10, 100);
    // Ends the drawing before the picture's pixels are saved and read.
    surface.reset();

    // The link /proc/self/exe is a Linux feature; where it does not exist, read_symlink throws and
    // the test fails.
    std::string const path =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "graphics_visual_check.png").string();
    ASSERT_TRUE(SaveBitmapAsPNG(picture, path.c_str()));
    std::cout << "[ picture ] " << path << "\n";

    // The disc of the first knob, the SVG's blue frame and white circle, and label text.
    Core::CColor const disc = GetBitmapPixel(picture, Core::C2DPoint(30, 78));
    // The pixel lies 8 below the centre of the first knob, clear of its pointer, which points to
    // the lower left. The background's red is 32, so more than 40 means the disc was drawn.
    EXPECT_GT(disc.r, 40);
    // Relative to the SVG this is (10, 80), or (6.25, 50) in view box units: inside the rounded
    // corner and outside the circle. No edge is near, so the colour can be compared exactly.
    Core::CColor const blue = GetBitmapPixel(picture, Core::C2DPoint(20, 180));
    EXPECT_EQ(blue.b, 220);
    // 48 / 1.6 = 30, the centre of the circle.
    Core::CColor const white = GetBitmapPixel(picture, Core::C2DPoint(10 + 48, 100 + 48));
    EXPECT_EQ(white.r, 255);
    // Counts over the 70 x 20 box of the first label. The limit of 150 lies between the
    // background's red of 60 and the text's 230, so faint edge pixels are left out.
    int bright = 0;
    for (int x = 10; x < 80; ++x)
        for (int y = 10; y < 30; ++y)
            bright += GetBitmapPixel(picture, Core::C2DPoint(x, y)).r > 150 ? 1 : 0;
    EXPECT_GT(bright, 20);
}

} // namespace
