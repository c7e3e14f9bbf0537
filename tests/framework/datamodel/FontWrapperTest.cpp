/*
 * Checks how a font wrapper turns the font of a drawing object into plain values: a scaled size,
 * on/off numbers for style and weight, and a face name. The fakes stand for the drawing object,
 * its font and the font's description; each write ends in SetFont, which stores a clone and counts
 * a redraw. The first test drives the wrapper directly to pin down scaling, rounding and limits.
 * The second puts model objects on top of one wrapper, so a value passes from model object to
 * wrapper to drawer and back, with listeners counting the changes.
 */
#include "framework/datamodel/FontWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::DataModel {
namespace {

// The least a font wrapper needs of the graphics layer: a font with a description.
class CFakeFontDescription {
public:
    std::int32_t GetSize() const { return size; }
    void SetSize(std::int32_t value, int sizeUnit)
    {
        size = value;
        unit = sizeUnit;
    }
    int GetSizeUnit() const { return unit; }
    bool IsItalic() const { return italic; }
    void SetItalic(bool value) { italic = value; }
    int GetWeight() const { return weight; }
    void SetWeight(int value) { weight = value; }
    const char* GetFaceName() const { return face.c_str(); }
    void SetFaceName(const char* name) { face = name; }

    std::int32_t size = 24;
    int unit = 3;
    bool italic = false;
    int weight = 400;
    std::string face = "Sans";
};

class CFakeFont {
public:
    CFakeFontDescription& GetDescription() { return description; }
    const CFakeFontDescription& GetDescription() const { return description; }
    // Returns a new object that the caller owns. The copy is complete because the description
    // holds its members by value.
    CFakeFont* Clone() const { return new CFakeFont(*this); }
    CFakeFontDescription description;
};

// A text-drawing object: keeps a clone of what it is given and counts the redraws.
class CFakeTextDrawer {
public:
    const CFakeFont& GetFont() const { return *font; }
    void SetFont(const CFakeFont& given)
    {
        // The clone is made before reset drops the old font, so passing in the drawer's own
        // current font works as well.
        font.reset(given.Clone());
        ++redraws;
    }
    std::unique_ptr<CFakeFont> font = std::make_unique<CFakeFont>();
    int redraws = 0;
};

TEST(FontWrapperTest, SizeScalingAndRounding)
{
    CFakeTextDrawer drawer;
    FontWrapper<CFakeTextDrawer> wrapper(&drawer, 2.0);
    // Writes multiply by the scale 2 and round halves away from zero; reads divide and round the
    // same way. So 12.25 becomes 24.5, is stored as 25, and reads back as 12.5 rounded to 13.
    // Likewise -3.3 becomes -6.6, then -7, then -3.5, then -4. The value 1e12 is held at the
    // largest 32-bit integer instead of overflowing.
    struct {
        double set;
        std::int32_t objectSize;
        double read;
    } const cases[] = {{12.2, 24, 12.0}, {12.25, 25, 13.0}, {-3.3, -7, -4.0}, {1e12, 2147483647, 1073741824.0}};
    EXPECT_EQ(wrapper.GetFontSize(), 12.0);
    for (const auto& entry : cases) {
        wrapper.SetFontSize(entry.set);
        EXPECT_EQ(drawer.font->description.size, entry.objectSize) << entry.set;
        // A size write has to hand the existing unit back, since the description's setter takes
        // both together.
        EXPECT_EQ(drawer.font->description.unit, 3);
        EXPECT_EQ(wrapper.GetFontSize(), entry.read) << entry.set;
    }
    drawer.font->description.size = 15;
    EXPECT_EQ(wrapper.GetFontSize(), 8.0);

    // With a scale of 0 a read returns the stored size undivided, while a write still multiplies:
    // 40 times 0 stores 0.
    FontWrapper<CFakeTextDrawer> unscaled(&drawer, 0.0);
    EXPECT_EQ(unscaled.GetFontSize(), 15.0);
    unscaled.SetFontSize(40.0);
    EXPECT_EQ(drawer.font->description.size, 0);
}

TEST(FontWrapperTest, StyleWeightAndFaceThroughTheirModelObjects)
{
    CFakeTextDrawer drawer;
    drawer.font->description.weight = 600;
    auto* wrapper = new FontWrapper<CFakeTextDrawer>(&drawer, 2.0);
    // The test never deletes the wrapper itself but hands it to this adapter. The adapter is
    // declared before the model objects, so it outlives them and they do not point to a dead
    // wrapper.
    TFontWrapperDestroyAdapter<CFakeTextDrawer> adapter(wrapper);

    TFontFlagWrapper<CFakeTextDrawer> style(wrapper, &FontWrapper<CFakeTextDrawer>::GetFontStyle,
                                            &FontWrapper<CFakeTextDrawer>::SetFontStyle, nullptr, nullptr);
    TFontFlagWrapper<CFakeTextDrawer> weight(wrapper, &FontWrapper<CFakeTextDrawer>::GetFontWeight,
                                             &FontWrapper<CFakeTextDrawer>::SetFontWeight, nullptr, nullptr);
    TFontSizeWrapper<CFakeTextDrawer> size(wrapper, &FontWrapper<CFakeTextDrawer>::GetFontSize,
                                           &FontWrapper<CFakeTextDrawer>::SetFontSize, nullptr, nullptr);
    TFontFaceWrapper<CFakeTextDrawer> face(wrapper, &FontWrapper<CFakeTextDrawer>::GetFontFace,
                                           &FontWrapper<CFakeTextDrawer>::SetFontFace, nullptr, nullptr);
    // The records give the model objects their range and their value texts, which the "Italic"
    // text and the limited parse further down depend on.
    size.GetInfoRecord().CopyFrom(MakeFontSizeInfo(size.GetValue()));
    style.GetInfoRecord().CopyFrom(MakeFontStyleInfo(style.GetValue()));

    TestSupport::CRecordingListener sizeChanges(size.GetValueChangedEventProvider());
    TestSupport::CRecordingListener styleChanges(style.GetValueChangedEventProvider());
    // The drawer's weight is 600 here, which still reads as off.
    EXPECT_EQ(weight.GetValue(), 0.0);
    // The number is not rounded to the nearest switch position: 0.9 leaves the font upright, while
    // -1.0 turns italic on and then reads back as 1.0.
    style.SetValue(0.9);
    EXPECT_FALSE(drawer.font->description.italic);
    style.SetValue(-1.0);
    EXPECT_TRUE(drawer.font->description.italic);
    EXPECT_EQ(style.GetValue(), 1.0);
    char* text = style.GetValueText();
    EXPECT_STREQ(text, "Italic");
    // GetValueText gives the caller an array to free with delete[].
    delete[] text;

    // Reading and writing are not symmetric. 900 reads as on, yet writing 1.0 stores 700 even
    // though the value already read as 1.0, and writing 0.0 over 300 stores 400.
    drawer.font->description.weight = 900;
    EXPECT_EQ(weight.GetValue(), 1.0);
    weight.SetValue(1.0);
    EXPECT_EQ(drawer.font->description.weight, 700);
    drawer.font->description.weight = 300;
    weight.SetValue(0.0);
    EXPECT_EQ(drawer.font->description.weight, 400);

    const int redraws = drawer.redraws;
    face.SetValue("No Such Font");
    face.SetValue("No Such Font");
    EXPECT_STREQ(face.GetValue(), "No Such Font");
    // Setting the same name again is not skipped: both calls reach the drawer and redraw.
    EXPECT_EQ(drawer.redraws, redraws + 2);
    face.SetValue(nullptr);
    EXPECT_STREQ(face.GetValue(), "");

    // Parsed text is limited to the record's range; SetValue is not.
    size.SetValueFromText("5000");
    // The stored 3276 is 1638 at scale 2, so the text's 5000 was cut to the range first. The
    // direct write below stores the full 5000 times 2.
    EXPECT_EQ(drawer.font->description.size, 3276);
    size.SetValue(5000.0);
    EXPECT_EQ(drawer.font->description.size, 10000);
    EXPECT_EQ(sizeChanges.GetCount(), 2);
    // The write of 0.9 counts as a change although the font stayed upright; the write of -1.0 is
    // the second.
    EXPECT_EQ(styleChanges.GetCount(), 2);
}

} // namespace
} // namespace Vesk::DataModel
