/*
 * Checks how recorder texts are kept in buffers of fixed room: reading before there is room,
 * cutting over-long text, comparing against the held text, and copying.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/dsp/filters/CRecorderOutputTexts.h"

namespace {

using Vesk::Audio::DSP::Filters::CRecorderOutputTexts;

// Texts are cut at the room's length, and a cut text counts as held; a copy has its own room.
TEST(CRecorderOutputTexts, TextsAreCutAtTheRoomAndCopiesHaveTheirOwn)
{
    CRecorderOutputTexts texts;
    EXPECT_STREQ(texts.GetAt(0), "");
    // Without room a slot reads as empty, and a null text counts as equal to empty.
    EXPECT_TRUE(texts.Holds(1, nullptr));
    EXPECT_FALSE(texts.Holds(1, "x"));
    texts.MakeRoom();
    const char* first = texts.GetAt(0);
    const std::string full(CRecorderOutputTexts::kRoom, 'a');
    const struct {
        std::string text;
        std::string held;
    } cases[] = {{"path.wav", "path.wav"}, {full, full}, {full + "bc", full}, {"", ""}};
    for (const auto& c : cases) {
        texts.SetAt(0, c.text.c_str());
        texts.SetAt(1, "status");
        // Both sides are char pointers, so this compares addresses, whereas the std::string on the
        // next line makes that one compare characters.
        EXPECT_EQ(texts.GetAt(0), first) << "the room never moves";
        EXPECT_EQ(texts.GetAt(0), c.held);
        EXPECT_TRUE(texts.Holds(0, c.text.c_str()));
        EXPECT_STREQ(texts.GetAt(1), "status");
    }
    texts.SetAt(0, "kept");
    const CRecorderOutputTexts copy(texts);
    texts.SetAt(0, "changed");
    EXPECT_STREQ(copy.GetAt(0), "kept");
    EXPECT_STREQ(copy.GetAt(1), "status");
    EXPECT_FALSE(CRecorderOutputTexts(CRecorderOutputTexts()).HasRoom());
}

} // namespace
