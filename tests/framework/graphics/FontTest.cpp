/*
 * Checks how font descriptions compare, how a manager lends one native font per description key
 * and when it lets that font go, and which font files can be registered. Keys compare sizes in
 * points and leave the quality out, so descriptions written differently may share an entry. Users
 * are counted through AcquireFont and ReleaseFont or through CSharedFont, which follows changes of
 * its own description. Several tests need the DejaVu fonts installed, some of them at a fixed
 * path.
 */
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/graphics/CFont.h"
#include "framework/graphics/CFontManager.h"
#include "framework/graphics/CSharedFont.h"
#include "framework/graphics/Fonts.h"
#include "tests/support/CTempFolder.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Vesk;
using namespace Vesk::Graphics;

namespace {

// The default weight of 400 lets a test vary one part of the key at a time.
CFontDescription Describe(const char* face, int size, int unit, int weight = 400)
{
    CFontDescription d;
    d.SetFaceName(face);
    d.SetSize(size, unit);
    d.SetWeight(weight);
    return d;
}

TEST(FontDescriptionTest, KeysCompareInPointsAndHashTheFace)
{
    EXPECT_EQ(CFontDescription::KeyHash(CFontDescription()), 14695981039346656037ull);
    CFontDescription const points = Describe("DejaVu Sans", 12, kFontSizeInPoints);
    // At three quarters of a point to the pixel, 16 pixels are 12 points and 15 pixels are 11.25,
    // which must go up to 12 and not to the nearer 11.
    CFontDescription const pixels16 = Describe("DejaVu Sans", 16, kFontSizeInPixels);
    CFontDescription const pixels15 = Describe("DejaVu Sans", 15, kFontSizeInPixels);
    EXPECT_TRUE(CFontDescription::KeyEquals(points, pixels16));
    EXPECT_TRUE(CFontDescription::KeyEquals(points, pixels15));
    // Transitive: both pixel sizes become 12 points, so they equal each other too.
    EXPECT_TRUE(CFontDescription::KeyEquals(pixels15, pixels16));
    EXPECT_FALSE(CFontDescription::KeyEquals(points, Describe("DejaVu Sans", 12, kFontSizeInPoints, 700)));
}

TEST(FontDescriptionTest, CopyFromSkipsKeyEqualDescriptions)
{
    CFontDescription target = Describe("DejaVu Sans", 12, kFontSizeInPoints);
    int notified = 0;
    struct CCount : Core::ICommand {
        int& count;
        explicit CCount(int& c) : count(c) {}
        void Execute() override { ++count; }
    } counter(notified);
    target.GetChangeEvent().AddListener(&counter);
    CFontDescription other = Describe("DejaVu Sans", 12, kFontSizeInPoints);
    // Quality is no part of the key, so the copy below is skipped as a whole: no notification, and
    // the target keeps its old quality.
    other.SetQuality(kFontQualityNoAntiAlias);
    target.CopyFrom(other);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(target.GetQuality(), kFontQualityAntiAlias);
    // Now the keys differ, and everything is taken over, the quality included, with a single
    // notification.
    other.SetWeight(700);
    target.CopyFrom(other);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(target.GetQuality(), kFontQualityNoAntiAlias);
    EXPECT_EQ(target.GetWeight(), 700);
    // The listener is a local destroyed before the target, so the event must drop its pointer
    // first.
    target.GetChangeEvent().RemoveListenerRef(counter);
}

TEST(FontManagerTest, SharedFontsBorrowOneEntryPerKey)
{
    CFontManager manager;
    CFontDescription const twelve = Describe("DejaVu Sans", 12, kFontSizeInPoints);
    CSharedFont a(manager, twelve);
    // 16 pixels equal 12 points, so both shared fonts count on the same entry.
    CSharedFont b(manager, Describe("DejaVu Sans", 16, kFontSizeInPixels));
    ASSERT_NE(a.GetNativeFont(), nullptr);
    EXPECT_EQ(a.GetNativeFont(), b.GetNativeFont());
    EXPECT_EQ(manager.GetUseCount(twelve), 2);
    // The key is unchanged, so asking for the font again neither moves to another entry nor counts
    // twice.
    a.GetDescription().SetQuality(kFontQualityNoAntiAlias);
    (void)a.GetNativeFont();
    EXPECT_EQ(manager.GetUseCount(twelve), 2);
    // This does change the key: on the next request the font moves to a bold entry and gives up
    // its share of the old one, leaving b as its only user.
    a.GetDescription().SetWeight(700);
    EXPECT_NE(a.GetNativeFont(), b.GetNativeFont());
    EXPECT_EQ(manager.GetUseCount(twelve), 1);
    EXPECT_EQ(a.GetNativeFont()->GetTraits() & 2, 2);
    // A copy follows its own description's changes, and the one it was copied from keeps its font.
    CSharedFont copy(a);
    EXPECT_EQ(copy.GetNativeFont(), a.GetNativeFont());
    copy.GetDescription().SetWeight(400);
    EXPECT_EQ(copy.GetNativeFont(), b.GetNativeFont());
    EXPECT_EQ(a.GetNativeFont()->GetTraits() & 2, 2);
    // No font was ever acquired for this description; the release must simply pass.
    manager.ReleaseFont(Describe("Nothing Held", 3, kFontSizeInPoints));
}

// A font its last user let go rests: the next user of its description takes that very font, a
// user of another description gets its own, and past the rest's room the oldest is let go. The
// test keeps a reference to the first font, so that no later font can take its address.
TEST(FontManagerTest, AFontLetGoRestsForTheNextUserOfItsDescription)
{
    CFontManager manager;
    CFontDescription const twelve = Describe("DejaVu Sans", 12, kFontSizeInPoints);
    CFontDescription const bold = Describe("DejaVu Sans", 12, kFontSizeInPoints, 700);
    NativeFontRef const first = manager.AcquireFont(twelve);
    ASSERT_NE(first, nullptr);
    first->Retain();
    manager.ReleaseFont(twelve);
    EXPECT_EQ(manager.GetUseCount(twelve), 0);
    // The 12-point regular font is resting at this moment and must not be handed out for the bold
    // description.
    EXPECT_NE(manager.AcquireFont(bold), first);
    EXPECT_EQ(manager.AcquireFont(twelve), first);
    EXPECT_EQ(manager.GetUseCount(twelve), 1);
    manager.ReleaseFont(bold);
    manager.ReleaseFont(twelve);
    // Seventeen more sizes, 13 to 29, come to rest after the 12-point font, which is enough to
    // push it out. If the manager let more fonts rest, the loop would have to grow with it.
    for (int size = 13; size < 30; ++size) {
        (void)manager.AcquireFont(Describe("DejaVu Sans", size, kFontSizeInPoints));
        manager.ReleaseFont(Describe("DejaVu Sans", size, kFontSizeInPoints));
    }
    NativeFontRef const again = manager.AcquireFont(twelve);
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again, first);
    manager.ReleaseFont(twelve);
    // A font file registered (and unregistered) since: what rests is let go, for the description
    // may now match another face.
    again->Retain();
    ASSERT_TRUE(RegisterFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    UnregisterFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_NE(manager.AcquireFont(twelve), again);
    manager.ReleaseFont(twelve);
    // These balance the test's own Retain calls; the shares taken through AcquireFont went back
    // through ReleaseFont.
    again->Release();
    first->Release();
}

TEST(FontTest, OnlyWeight700IsBoldAndDescribingRoundsTheSize)
{
    CFont semibold(Describe("DejaVu Sans", 12, kFontSizeInPoints, 600));
    ASSERT_NE(semibold.GetNativeFont(), nullptr);
    EXPECT_EQ(semibold.GetNativeFont()->GetTraits() & 2, 0);
    // Traits value 3 sets both bold and italic, which the description reports as weight 700 and
    // italic. The size 12.5 is rounded up to 13.
    CFont native(CNativeFont::Create("DejaVu Sans", 12.5, 3));
    const IFontDescription& d = native.GetConstDescription();
    EXPECT_EQ(d.GetSize(), 13);
    EXPECT_EQ(d.GetWeight(), 700);
    EXPECT_TRUE(d.IsItalic());
    EXPECT_EQ(d.GetQuality(), kFontQualityClearType);
    EXPECT_GT(GetDefaultFont().GetConstDescription().GetSize(), 0);
}

TEST(FontTest, SkinFontNamesStayInsideTheSkinFolder)
{
    TestSupport::CTempFolder folder;
    folder.MakeFolder("skin/fonts");
    CoreUtilities::CMemMessageLog log;
    EXPECT_FALSE(RegisterSkinFontFile(folder.Sub("skin").c_str(), "../outside.ttf", &log));
    EXPECT_FALSE(RegisterSkinFontFile(folder.Sub("skin").c_str(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &log));
    EXPECT_FALSE(RegisterSkinFontFile(folder.Sub("skin").c_str(), "fonts/missing.ttf", &log));
    // Three calls failed but two messages are expected, so one of the failures is silent.
    EXPECT_EQ(log.CountMessages(), 2);
    // The same file registers when it is named directly, so the refusal above came from the
    // absolute path given as a skin font name, not from the file.
    EXPECT_TRUE(RegisterFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    UnregisterFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

} // namespace
