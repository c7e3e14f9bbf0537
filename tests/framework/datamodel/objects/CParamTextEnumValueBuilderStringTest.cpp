// The list string that keeps a parameter record's list converter and maximum in step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamTextEnumValueBuilderString.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace {

using namespace Vesk::DataModel::Objects;

std::string Text(const CParamInfo& record, double value)
{
    std::unique_ptr<char[]> text(record.GetValueToText()->ValueToText(value));
    return text.get();
}

TEST(EnumValueBuilderTest, KeepsConverterAndMaximumInStep)
{
    CParamInfo record(kParamInteger, nullptr, nullptr, nullptr, nullptr, 0, 10, 0);
    {
        CParamTextEnumValueBuilderString builder(&record, new CParamValueToText("%.1f", false, "{value}"));
        EXPECT_EQ(Text(record, 2), "2.0"); // the fallback until a list arrives

        builder.SetValue("Slow;Fast");
        // Two items from minimum 0 end at 0 + 2 - 1 = 1, replacing the 10 given above.
        EXPECT_EQ(record.GetMax(), 1);
        EXPECT_EQ(Text(record, 0), "Slow");
        EXPECT_EQ(Text(record, 1), "Fast");

        builder.SetValue("");
        EXPECT_EQ(Text(record, 1), "1.0");
        // An empty list brings the fallback back but leaves the maximum as the last list set it.
        EXPECT_EQ(record.GetMax(), 1);

        builder.SetValue("Off;On");
        record.SetMin(2); // renumbers at once, keeps the maximum
        EXPECT_EQ(Text(record, 2), "Off");
        EXPECT_EQ(Text(record, 3), "On");
        // The maximum 1 is now below the minimum 2; SetOutOfBoundsText below works it out again,
        // as 2 + 2 - 1 = 3.
        EXPECT_EQ(record.GetMax(), 1);

        builder.SetOutOfBoundsText("n/a");
        EXPECT_EQ(Text(record, 5), "n/a");
        EXPECT_EQ(record.GetMax(), 3);
    }
    // Destroyed: the record no longer follows the builder and must not use its converters.
    record.SetValueToText(new CParamValueToText(), true);
    record.SetMin(0);
    EXPECT_EQ(Text(record, 1), "1.00");
}

TEST(EnumValueBuilderTest, NegativeMinimumsAndSingleItems)
{
    CParamInfo record(kParamInteger, nullptr, nullptr, nullptr, nullptr, -1.5, 10, 0);
    CParamTextEnumValueBuilderString builder(&record, nullptr);
    builder.SetValue("Slow;Fast");
    // The minimum -1.5 counts as -2 for numbering, so two items end at -2 + 2 - 1 = -1.
    EXPECT_EQ(record.GetMax(), -1);
    EXPECT_EQ(Text(record, -2), "Slow");
    builder.SetValue("Only");
    EXPECT_EQ(record.GetMax(), -2);
    builder.SetValue("");
    // With no fallback converter an empty list answers with the out-of-bounds text, and the
    // maximum stays.
    EXPECT_EQ(Text(record, -2), "Out Of Bounds");
    EXPECT_EQ(record.GetMax(), -2);
    builder.Disconnect();
    builder.SetValue("A;B;C");
    // A connected builder would have set -2 + 3 - 1 = 0.
    EXPECT_EQ(record.GetMax(), -2);
}

} // namespace
