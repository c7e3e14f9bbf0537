/*
 * Checks a text holder that keeps short texts inside itself and can also hold null. Lengths around
 * the inline limit are assigned over one another in every pairing, so each change between short
 * and long storage is exercised. The last test feeds the holder its own text.
 */
#include "framework/core/datamodel/CRecordText.h"

#include <gtest/gtest.h>

#include <string>

using Vesk::DataModel::CRecordText;

namespace {

// Texts on both sides of the room kept inside the object.
const std::string kLengths[] = {"",
                                "In 1",
                                std::string(CRecordText::kInlineLength - 1, 'a'),
                                std::string(CRecordText::kInlineLength, 'b'),
                                std::string(CRecordText::kInlineLength + 1, 'c'),
                                std::string(200, 'd')};

} // namespace

TEST(CRecordTextTest, HoldsNullOrACopyOfAnyLength)
{
    CRecordText none;
    EXPECT_EQ(none.Get(), nullptr);
    for (const std::string& text : kLengths) {
        std::string source = text;
        CRecordText held(source.c_str());
        source.assign(source.size(), 'x'); // a copy, not the caller's text
        ASSERT_NE(held.Get(), nullptr);
        EXPECT_EQ(std::string(held.Get()), text);
        CRecordText copy(held);
        // Each holder has its own characters, whether the text is short or long.
        EXPECT_NE(copy.Get(), held.Get());
        EXPECT_EQ(std::string(copy.Get()), text);
        for (const std::string& next : kLengths) {
            CRecordText changed(held);
            changed.Assign(next.c_str());
            EXPECT_EQ(std::string(changed.Get()), next);
            // Assigning an empty holder brings back null, which differs from holding "".
            changed = none;
            EXPECT_EQ(changed.Get(), nullptr);
        }
    }
}

TEST(CRecordTextTest, TakesItsOwnTextOrAPartOfIt)
{
    for (const std::string& text : kLengths) {
        CRecordText held(text.c_str());
        held.Assign(held.Get());
        EXPECT_EQ(std::string(held.Get()), text);
        const CRecordText& same = held;
        held = same;
        EXPECT_EQ(std::string(held.Get()), text);
        if (text.size() < 2)
            continue;
        // The source lies inside the text being replaced, so it must be read before it is
        // overwritten or freed. One case shrinks from kInlineLength + 1 to kInlineLength.
        held.Assign(held.Get() + 1);
        EXPECT_EQ(std::string(held.Get()), text.substr(1));
    }
}
