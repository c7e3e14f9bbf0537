/*
 * Checks an open editor from the host's side, by what its window shows and what its parameters
 * read. Nearly every check hands ServeUntil a condition that looks afresh at the picture, the
 * window's children or a parameter value, while the caller's serve function keeps host and editor
 * going. The format comes in only through that serve function, the parameter index and the reader.
 * The editor has to be open before a check runs, and the clicks need the skin's height, as the
 * mute button's place is fixed from it.
 */
#include <gtest/gtest.h>

#include "tests/plugins/foreignhost/CForeignHostSession.h"

// Last: Xlib's macros would clash with the headers above.
#include "tests/plugins/foreignhost/ForeignHostChecks.h"

#include <X11/keysym.h>

namespace Vesk::TestSupport::ForeignHost {

namespace {

// The middle of the first input strip's mute button ("M" at the strip's foot).
constexpr int kMuteX = 25;
// Counted up from the foot of the skin: 819 - 23 = 796. An editor of another height has its button
// elsewhere, and the click would miss it.
constexpr int kMuteY = kSkinHeight - 23;
// The skin's background, and the host window's own where nothing covers it.
constexpr uint32_t kSkinBackground = 0x131518u;
constexpr uint32_t kHostBackground = 0x000000u;
// The margin around the console.
constexpr int kMargin = 6;

// The columns of the right third (margin left out) that show only the bare backgrounds at the
// strips' foot, the editor's bottom edge.
int CountBareColumns(const CPicture& picture, int width, int height)
{
    // The 60 rows above the margin are sampled at every fourth, 15 in all: 753 to 809 for a height
    // of 819. One sample of another colour covers the column. At() checks no bounds, so the
    // picture must be at least width x height.
    constexpr int kFoot = 60;
    int bare = 0;
    for (int x = width * 2 / 3; x < width - kMargin; ++x) {
        bool covered = false;
        for (int y = height - kMargin - kFoot; y < height - kMargin && !covered; y += 4) {
            const uint32_t pixel = picture.At(x, y) & 0xFFFFFFu;
            covered = pixel != kSkinBackground && pixel != kHostBackground;
        }
        bare += covered ? 0 : 1;
    }
    return bare;
}

} // namespace

::Window WaitForTheEditorsWindow(const CForeignHostWindow& window, const ServeFunction& serve)
{
    ::Window child = 0;
    (void)CForeignHostSession::ServeUntil(
        [&] {
            const auto children = window.GetChildren();
            // No child and several children both count as not there yet, so the serving goes on.
            child = children.size() == 1 ? children[0] : 0;
            return child != 0;
        },
        serve);
    return child;
}

void ExpectDrawn(CForeignHostWindow& window, int width, int height, const ServeFunction& serve, const char* pictureName)
{
    CPicture picture;
    const bool drawn = CForeignHostSession::ServeUntil(
        [&] {
            picture = window.Grab(width, height);
            // The background alone is one colour; the controls bring many.
            return picture.CountColours(64) >= 64;
        },
        serve);
    EXPECT_TRUE(drawn) << "the editor shows " << picture.CountColours(64) << " colours, " << picture.CountLit() << " lit pixels";
    // Written after a failed check too, since the expectation above doesn't return: the file then
    // shows the last grab.
    EXPECT_TRUE(picture.WritePPM(CForeignHostSession::PicturePath(pictureName)));
}

void ExpectStripsUpToTheRightEdge(CForeignHostWindow& window, int width, int height, const ServeFunction& serve,
                                  const char* pictureName)
{
    // Between two strips: two columns of the background.
    const int gaps = 2 * (width / 3 / kStripStep + 1);
    CPicture picture;
    // For a width of 380, gaps is 2 * (126 / 74 + 1) = 4. The columns looked at are 253 to 373,
    // where one gap of two columns (300 and 301) falls, so a finished picture stays below the
    // limit.
    int bare = width;
    const bool shown = CForeignHostSession::ServeUntil(
        [&] {
            picture = window.Grab(width, height);
            // A grab of another size counts as wholly bare: it can't pass, and At() isn't called
            // outside its pixels.
            bare = picture.width == width && picture.height == height ? CountBareColumns(picture, width, height) : width;
            return bare <= gaps;
        },
        serve);
    EXPECT_TRUE(shown) << bare << " columns of the right third of " << width << " x " << height << " show no strip";
    EXPECT_TRUE(picture.WritePPM(CForeignHostSession::PicturePath(pictureName)));
}

void ExpectClickAndKeyChangeAParameter(CForeignHostWindow& window, const ServeFunction& serve, int muteIndex,
                                       const ParamReader& value)
{
    // Stops this check alone, as the assertion returns from this function and the caller runs on.
    ASSERT_GE(muteIndex, 0) << "no parameter \"" << kMuteParamName << "\"";
    const double before = value(muteIndex);
    window.Click(kMuteX, kMuteY);
    double clicked = before;
    EXPECT_TRUE(CForeignHostSession::ServeUntil(
        [&] {
            // Kept for the Return check: a value that goes from 0 to 1 and back to 0 differs from
            // the clicked one, but not from the first.
            clicked = value(muteIndex);
            return clicked != before;
        },
        serve))
        << "a click on the mute button changes its parameter";
    // Sent once the click's change has been waited for, so that the two changes can't pass for
    // one.
    window.PressKey(XK_Return);
    EXPECT_TRUE(CForeignHostSession::ServeUntil([&] { return value(muteIndex) != clicked; }, serve))
        << "Return on the mute button changes its parameter";
}

void ExpectChildKeepsItsPlaceAndSize(CForeignHostWindow& window, ::Window child, int width, int height,
                                     const ServeFunction& serve, int muteIndex, const ParamReader& value)
{
    ASSERT_GE(muteIndex, 0) << "no parameter \"" << kMuteParamName << "\"";
    int hostWidth = 0;
    int hostHeight = 0;
    ASSERT_TRUE(window.GetSize(window.GetWindow(), hostWidth, hostHeight));
    // The growth adds up over calls on one window: 380 x 819 becomes 580 x 1019 after five.
    window.Resize(hostWidth + kHostGrowth, hostHeight + kHostGrowth);
    const double before = value(muteIndex);
    window.Click(kMuteX, kMuteY);
    EXPECT_TRUE(CForeignHostSession::ServeUntil([&] { return value(muteIndex) != before; }, serve))
        << "a click on the mute button, where the editor's window should be";
    int x = -1;
    int y = -1;
    int childWidth = 0;
    int childHeight = 0;
    ASSERT_TRUE(window.GetGeometry(child, x, y, childWidth, childHeight));
    // Measured inside the parent, so 0 holds wherever the host's window stands on the screen.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(childWidth, width) << "in a host window of " << hostWidth + kHostGrowth << " x " << hostHeight + kHostGrowth;
    EXPECT_EQ(childHeight, height);
}

} // namespace Vesk::TestSupport::ForeignHost
