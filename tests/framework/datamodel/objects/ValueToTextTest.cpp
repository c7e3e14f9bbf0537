// The value-to-text converters, byte-exact, in the "C" locale and under a comma-decimal locale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CParamValueToTextWithOffCeiling.h"
#include "framework/datamodel/objects/CParamValueToTextWithOffThreshold.h"
#include "framework/datamodel/objects/CRatioToText.h"
#include "tests/support/CScopedLocale.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace {

using namespace Vesk::DataModel::Objects;
using Vesk::TestSupport::CRecordingListener;

// ValueToText hands over a new character array, which the unique_ptr frees once the string has
// copied it. The result must not be null, because a std::string cannot be built from a null
// pointer.
std::string Text(const IParamValueToText& converter, double value)
{
    std::unique_ptr<char[]> text(converter.ValueToText(value));
    return text.get();
}

struct CPrintCase {
    const char* format;
    const char* textTemplate;
    bool suffix;
    int digits;
    bool dropZeros;
    bool space;
    double value;
    const char* expected;
};

// The parameter is a locale name, or null to run in the locale the process already has.
class ValueToTextTest : public ::testing::TestWithParam<const char*> {
protected:
    // A skip in SetUp keeps the test body from running, so a system without the locale reports a
    // skipped test and not a failure.
    void SetUp() override
    {
        if (GetParam() != nullptr) {
            m_locale = std::make_unique<Vesk::TestSupport::CScopedLocale>(GetParam());
            if (!m_locale->IsActive())
                GTEST_SKIP() << GetParam() << " is not installed";
        }
    }
    std::unique_ptr<Vesk::TestSupport::CScopedLocale> m_locale;
};

TEST_P(ValueToTextTest, PrintsNumbersByTheTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only {value} is replaced: {{ gives one brace, while an unclosed brace and {unit} stay as
    // written. With a suffix 1500 becomes 1.5 and k, and the optional space is added even when no
    // suffix follows, as for 999. Two significant digits turn 1234.5 into 1200 and 0.5123 into
    // 0.5100, the format still fixing the decimals. Dropping zeros touches only those after a
    // decimal point, so 100 stays. 0.25 prints as +0.2 because it is exactly halfway and printf
    // rounds such ties to the even digit.
    const CPrintCase cases[] = {
        {"%.1f", "{value} dB", false, -1, false, false, 2.26, "2.3 dB"},
        {"%.0f", "{value}", false, -1, false, false, 3, "3"},
        {"%.0f", "a{{b{value}", false, -1, false, false, 1, "a{b1"},
        {"%.0f", "a{b", false, -1, false, false, 1, "a{b"},
        {"%.0f", "{unit}{value}", false, -1, false, false, 7, "{unit}7"},
        {"%.0f", "", false, -1, false, false, 7, ""},
        {"%.2f", "{value}", true, -1, false, false, 1500, "1.50k"},
        {"%.2f", "{value}", true, -1, false, false, 0.001, "1.00m"},
        {"%.2f", "{value}", true, -1, false, false, 0.0009, "0.90m"},
        {"%.2f", "{value}", true, -1, false, false, 0.0015, "0.00"},
        {"%.2f", "{value}", true, -1, false, false, 999, "999.00"},
        {"%.2f", "{value}", true, -1, false, false, 1e-9, "1.00p"},
        {"%.2f", "{value}", true, -1, false, false, -1500, "-1500.00"},
        {"%.2f", "{value}", true, -1, false, true, 1500, "1.50 k"},
        {"%.2f", "{value}", true, -1, false, true, 999, "999.00 "},
        {"%.2f", "{value}", true, -1, false, false, nan, "nan"},
        {"%.2f", "{value}", true, -1, false, false, std::numeric_limits<double>::infinity(), "inf"},
        {"%.2f", "{value}", false, -1, false, false, -0.0, "-0.00"},
        {"%.3f", "{value}", false, -1, true, false, 2.5, "2.5"},
        {"%.3f", "{value}", false, -1, true, false, 3, "3"},
        {"%.2f", "{value}", false, 3, true, false, 1.5, "1.50"},
        {"%.2f", "{value}", false, 3, true, false, -1.5, "-1.5"},
        {"%.0f", "{value}", false, -1, true, false, 100, "100"},
        {"%.0f", "{value}", false, 2, false, false, 1234.5, "1200"},
        {"%.4f", "{value}", false, 2, false, false, 0.5123, "0.5100"},
        {"%.4f", "{value}", false, 2, false, false, 0.05123, "0.0510"},
        {"%+.1f", "{value}", false, -1, false, false, 0.25, "+0.2"},
    };
    for (const CPrintCase& c : cases) {
        CParamValueToText converter(c.format, c.suffix, c.textTemplate);
        converter.SetSignificantDigits(c.digits);
        converter.SetDropTrailingZeros(c.dropZeros);
        converter.SetAddSpaceAfterValue(c.space);
        EXPECT_EQ(Text(converter, c.value), c.expected) << c.format << " " << c.textTemplate << " " << c.value;
    }
}

TEST_P(ValueToTextTest, ParsesNumbersAndPrefixes)
{
    CParamValueToText suffix("%.2f", true, "{value}");
    // A suffix multiplies the number, 2.5k giving 2.5 * 1000, and may stand after a space, as in 3
    // M. Other text after the number is ignored, so 3.5 dB is 3.5, but a text that does not start
    // with a number fails.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"2.5k", true, 2500}, {"3 M", true, 3e6}, {"1e3", true, 1000},   {"1.5", true, 1.5},
                 {"abc", false, 0},    {"", false, 0},     {"3.5 dB", true, 3.5}, {"2u", true, 2e-6}};
    for (const auto& c : cases) {
        // No row expects -1, so a parse that reports success without writing the value is noticed.
        double value = -1;
        EXPECT_EQ(suffix.TextToValue(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    double value = 0;
    EXPECT_FALSE(suffix.TextToValue(nullptr, value));
    // A comma is not a decimal point, whatever the locale.
    ASSERT_TRUE(suffix.TextToValue("1,5", value));
    // Reading stops at the comma and keeps the 1. A plain strtod under the German locale would
    // give 1.5.
    EXPECT_EQ(value, 1.0);
}

TEST_P(ValueToTextTest, ListsRatiosAndOffTexts)
{
    // An item's value is its index plus the first value: Local has index 1, and 1 + -2 is -1.
    CEnumToText buses("None;Local;Bus 1;Bus 2", -2, false);
    EXPECT_EQ(Text(buses, -2), "None");
    EXPECT_EQ(Text(buses, -1), "Local");
    EXPECT_EQ(Text(buses, 0), "Bus 1");
    double value = 0;
    ASSERT_TRUE(buses.TextToValue("Local", value));
    EXPECT_EQ(value, -1);

    CEnumToText onOff("Off;On", 0, false);
    // Values are rounded to the nearest item, 0.5 going up to 1, and then checked against the
    // list: 1.6 becomes 2 and -0.6 becomes -1, both outside 0 to 1. NaN and 1e300 have no int
    // value at all, and casting them would be undefined, so they must be caught before a cast.
    const struct {
        double value;
        const char* text;
    } reads[] = {{0.4, "Off"},
                 {0.5, "On"},
                 {1.6, "Out Of Bounds"},
                 {-0.6, "Out Of Bounds"},
                 {std::numeric_limits<double>::quiet_NaN(), "Out Of Bounds"},
                 {1e300, "Out Of Bounds"}};
    for (const auto& r : reads)
        EXPECT_EQ(Text(onOff, r.value), r.text) << r.value;
    ASSERT_TRUE(onOff.TextToValue("ON", value));
    EXPECT_EQ(value, 1);
    // A text that matches no item is read as a number, even one the list has no item for.
    ASSERT_TRUE(onOff.TextToValue("2", value));
    EXPECT_EQ(value, 2);
    ASSERT_TRUE(onOff.TextToValue("99999999999", value)); // saturated, never an undefined cast
    EXPECT_EQ(value, 2147483647.0);
    EXPECT_FALSE(onOff.TextToValue("maybe", value));
    onOff.SetCaseSensitive(true);
    EXPECT_FALSE(onOff.TextToValue("ON", value));

    // Empty items count: two separators make three items. A wholly empty text gives no items
    // rather than one empty item.
    CEnumToText leading(";a;", 0, false);
    EXPECT_EQ(leading.GetItemCount(), 3);
    EXPECT_EQ(CEnumToText("", 0, false).GetItemCount(), 0);

    // The value is the right side divided by the left: 0.5 is 2:1 and 3 is 1:3. At 0 the left side
    // would be 1 / 0, so it is written as oo, and exactly 1 is written without decimals.
    CRatioToText ratio("%.1f", false);
    EXPECT_EQ(Text(ratio, 0), "oo:1");
    EXPECT_EQ(Text(ratio, 0.5), "2.0:1");
    EXPECT_EQ(Text(ratio, 1), "1:1");
    EXPECT_EQ(Text(ratio, 3), "1:3.0");
    // A lone number is the value itself, and a zero left side gives 0 instead of a division by
    // zero.
    const struct {
        const char* text;
        double value;
    } ratios[] = {{"oo", 0}, {"2:1", 0.5}, {"1:4", 4}, {"0:1", 0}, {"4", 4}};
    for (const auto& r : ratios) {
        ASSERT_TRUE(ratio.TextToValue(r.text, value)) << r.text;
        EXPECT_DOUBLE_EQ(value, r.value) << r.text;
    }
    CRatioToText inverted("%.2f", true);
    // The inverted converter takes a lone number as the left side: 1 / 4 is 0.25.
    ASSERT_TRUE(inverted.TextToValue("4", value));
    EXPECT_EQ(value, 0.25);

    // The ceiling itself already prints as the off text. Just below it, 21999.98 is 21.99998 k and
    // rounds to 22.00k. Reading the off text returns the ceiling.
    CParamValueToTextWithOffCeiling ceiling("%.2f", "--", true, "{value}", 21999.99);
    EXPECT_EQ(Text(ceiling, 21999.99), "--");
    EXPECT_EQ(Text(ceiling, 21999.98), "22.00k");
    ASSERT_TRUE(ceiling.TextToValue("--", value));
    EXPECT_EQ(value, 21999.99);
    CParamValueToTextWithOffThreshold threshold("%.0f", "auto", false, "{value}", 0);
    EXPECT_EQ(Text(threshold, 0), "auto");
    // NaN is not at or below any threshold, so it takes the path for ordinary numbers.
    EXPECT_EQ(Text(threshold, std::numeric_limits<double>::quiet_NaN()), "nan");
    // The clone comes back as the interface type but must keep the off text and threshold of the
    // converter it was made from.
    std::unique_ptr<IParamValueToText> copy(threshold.Clone());
    EXPECT_EQ(Text(*copy, -1), "auto");
}

// Each TEST_P runs once per locale. The lambda supplies the names because GoogleTest allows no
// hyphen or dot in a test name, and de_DE.UTF-8 has both.
INSTANTIATE_TEST_SUITE_P(Locales, ValueToTextTest, ::testing::Values(nullptr, "de_DE.UTF-8"),
                         [](const auto& info) { return std::string(info.param ? "German" : "C"); });

// Clones, and converters made alike, share the list of texts: what one of them changes
// afterwards, the others never see.
TEST(EnumToTextTest, ClonesKeepTheirTextsWhateverTheSourceSetsAfterwards)
{
    CEnumToText source("Off;;On", 1, false);
    source.SetOutOfBoundsText("n/a");
    std::unique_ptr<IParamValueToText> clone(source.Clone());
    std::unique_ptr<CEnumToText> alike;
    // This twin is built on a thread that has ended before its texts are read, so they must
    // outlive the thread that made them. join also orders the write to alike before the reads
    // below.
    std::thread([&alike] {
        alike = std::make_unique<CEnumToText>("Off;;On", 1, false);
        alike->SetOutOfBoundsText("n/a");
    }).join();
    source.SetItems("Low;High", 0);
    source.SetOutOfBoundsText(nullptr);
    auto* list = dynamic_cast<CEnumToText*>(clone.get());
    ASSERT_NE(list, nullptr);
    list->SetOutOfBoundsText("none");

    const struct {
        const IParamValueToText* converter;
        double value;
        const char* text;
    } reads[] = {{clone.get(), 1, "Off"}, {clone.get(), 2, ""}, {clone.get(), 3, "On"}, {clone.get(), 0, "none"},
                 {&source, 0, "Low"},     {&source, 1, "High"}, {&source, 2, ""},       {&source, 3, ""},
                 {alike.get(), 1, "Off"}, {alike.get(), 2, ""}, {alike.get(), 3, "On"}, {alike.get(), 4, "n/a"}};
    for (const auto& r : reads)
        EXPECT_EQ(Text(*r.converter, r.value), r.text) << r.value;
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetFirstValue(), 1);
    double value = 0;
    ASSERT_TRUE(clone->TextToValue("on", value));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(source.TextToValue("On", value));
    ASSERT_TRUE(source.TextToValue("high", value));
    EXPECT_EQ(value, 1);
}

TEST(ValueFormatTest, TemplatesAndFormatsOfEveryLengthSurviveClonesAndTheSourcesChanges)
{
    // Lengths on both sides of the room a converter keeps its texts in (22 bytes).
    const std::string templates[] = {"",
                                     "{value}",
                                     "{value} dB",
                                     std::string(15, 'a') + "{value}",
                                     std::string(16, 'a') + "{value}",
                                     "{value} " + std::string(60, 'z')};
    for (const std::string& textTemplate : templates) {
        CParamValueToText source("%.1f", false, textTemplate.c_str());
        std::unique_ptr<IParamValueToText> clone(source.Clone());
        source.SetFormat("%.3f");
        // The empty template needs its own case: find would return npos, npos + 7 wraps round to
        // 6, and substr(6) on an empty string throws.
        const std::string expanded = textTemplate.empty() ? ""
                                                          : textTemplate.substr(0, textTemplate.find("{value}")) + "0.5" +
                                                                textTemplate.substr(textTemplate.find("{value}") + 7);
        EXPECT_EQ(Text(*clone, 0.5), expanded) << textTemplate;
        EXPECT_STREQ(dynamic_cast<CParamValueToText&>(*clone).GetTemplate(), textTemplate.c_str());
        EXPECT_STREQ(dynamic_cast<CParamValueToText&>(*clone).GetFormat(), "%.1f");
        EXPECT_STREQ(source.GetFormat(), "%.3f");
    }
    CParamValueToText noTemplate("%.2f", false, nullptr);
    EXPECT_STREQ(noTemplate.GetTemplate(), "");
    EXPECT_EQ(Text(noTemplate, 1), "");
    // A format set from the converter's own text is the one it has: nothing changes.
    CParamValueToText own("%+.2f", false, "{value}");
    CRecordingListener changes(own.GetEventProvider());
    own.SetFormat(own.GetFormat());
    EXPECT_STREQ(own.GetFormat(), "%+.2f");
    EXPECT_EQ(changes.GetCount(), 0);
}

TEST(ValueFormatTest, SettersKeepFormatsSafeAndStable)
{
    CParamValueToText converter("%.2f", false, "{value}");
    CRecordingListener changes(converter.GetEventProvider());

    // Only one bounded floating conversion is ever accepted.
    const struct {
        const char* text;
        bool valid;
    } formats[] = {{"", true},     {".1", true},      {"+.1", true},   {"02.3", true},   {".2f", true}, {"%.2f", false},
                   {"%", false},   {"%%", false},     {"%5", false},   {"%s", false},    {"%n", false}, {".1%n", false},
                   {"abc", false}, {"%.2f%s", false}, {".999", false}, {"999.1", false}, {".1d", false}};
    // A value format is the part after the percent sign, and its closing f may be left out. %.2f
    // is refused because it brings its own percent sign, .999 and 999.1 because of their size, .1d
    // because it is not a floating conversion.
    for (const auto& f : formats)
        EXPECT_EQ(CParamValueToText::IsValidValueFormat(f.text), f.valid) << f.text;

    // A lone "%" is no value format: it neither becomes "%f" nor replaces the format.
    converter.SetValueFormat("%");
    EXPECT_STREQ(converter.GetFormat(), "%.2f");
    EXPECT_STREQ(converter.GetValueFormat(), "");
    std::unique_ptr<char[]> printed(converter.ValueToText(0.25));
    EXPECT_STREQ(printed.get(), "0.25");

    // An invalid value format on a new converter changes nothing.
    converter.SetValueFormat("%s");
    EXPECT_STREQ(converter.GetFormat(), "%.2f");
    EXPECT_EQ(changes.GetCount(), 0);

    converter.SetValueFormat(".3");
    EXPECT_STREQ(converter.GetFormat(), "%.3f");
    converter.SetValueFormat(".3");
    EXPECT_EQ(changes.GetCount(), 1);
    // A value format is set by now, so the invalid x1 clears it and the format becomes %.1f, where
    // the new converter above kept what it had.
    converter.SetValueFormat("x1");
    EXPECT_STREQ(converter.GetFormat(), "%.1f");
    EXPECT_STREQ(converter.GetValueFormat(), "");
    // Once a value format is set, a refused one counts as empty, like any invalid text.
    converter.SetValueFormat(".3");
    converter.SetValueFormat("%");
    EXPECT_STREQ(converter.GetFormat(), "%.1f");
    EXPECT_STREQ(converter.GetValueFormat(), "");

    // The published value format survives its own setter.
    converter.SetFormat("%+.2f");
    EXPECT_STREQ(converter.GetValueFormat(), "+.2f");
    const int before = changes.GetCount();
    converter.SetValueFormat(converter.GetValueFormat());
    EXPECT_STREQ(converter.GetFormat(), "%+.2f");
    EXPECT_EQ(changes.GetCount(), before);

    // A format from outside that is not a single conversion is ignored (and never printed).
    converter.SetFormat("%s%s%s");
    EXPECT_STREQ(converter.GetFormat(), "%+.2f");
    // A constructor has no earlier format to keep, so a refused one is replaced by %.2f. With
    // printf, %n would write through a pointer that was never passed.
    CParamValueToText hostile("%n", false, "{value}");
    EXPECT_STREQ(hostile.GetFormat(), "%.2f");
}

TEST(ValueFormatTest, DefaultFormatsByValueType)
{
    // 0.25 shows which types print decimals: 2 and 7 keep them, while 0, 1 and 3 give 0.
    const struct {
        unsigned type;
        const char* text;
    } cases[] = {{0, "0"}, {1, "0"}, {2, "0.25"}, {3, "0"}, {7, "0.25"}};
    for (const auto& c : cases) {
        std::unique_ptr<char[]> text(CParamValueToText::FormatDefault(c.type, 0.25));
        EXPECT_STREQ(text.get(), c.text) << c.type;
    }
}

} // namespace
