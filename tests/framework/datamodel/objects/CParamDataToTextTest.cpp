/*
 * Checks how a template with placeholders is filled from a parameter and its record. The value,
 * range and default are formatted by the filler's own converter, while {text_value} and
 * {as_string} use the record's converter, the latter with the unit added. The first test goes
 * through placeholders, change events and fallbacks; the second compares a fresh text with the
 * same text appended to a filled buffer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CMTCaptureString.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamDataToText.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace {

using namespace Vesk::DataModel::Objects;
using Vesk::TestSupport::CRecordingListener;

std::string Format(const CParamDataToText& filler, const CCaptureParam& param)
{
    // The returned array belongs to the caller; the string is copied from it before the array is
    // freed.
    std::unique_ptr<char[]> text(filler.FormatParam(param));
    return text.get();
}

TEST(ParamDataToTextTest, FillsEveryPlaceholder)
{
    CCaptureParam param;
    param.GetInfoRecord().CopyFrom(
        CParamInfo(kParamContinuous, "Gain", "dB", "Input gain", new CParamValueToText("%.1f"), -12, 12, 0));
    param.SetValue(2.26);
    CParamDataToText filler("%.3f", false, "{text_value} {unit}");
    CRecordingListener changes(filler.GetEventProvider());
    EXPECT_EQ(Format(filler, param), "2.3 dB");
    filler.SetTemplate("{value}|{min}|{max}|{default}|{name}|{comment}|{as_string}|{display_name}|{other}|{{");
    // Setting the same template again must raise no event: the count of 2 below is one template
    // change and one converter change.
    filler.SetTemplate("{value}|{min}|{max}|{default}|{name}|{comment}|{as_string}|{display_name}|{other}|{{");
    // 2.26 appears as 2.260 by the filler's %.3f and as 2.3 by the record's %.1f. An unknown
    // placeholder stays as written, and {{ gives a single brace.
    EXPECT_EQ(Format(filler, param), "2.260|-12.000|12.000|0.000|Gain|Input gain|2.3 dB|Gain|{other}|{");
    filler.GetConverter().SetDropTrailingZeros(true);
    EXPECT_EQ(changes.GetCount(), 2);
    EXPECT_EQ(Format(filler, param).substr(0, 13), "2.26|-12|12|0");

    param.GetInfoRecord().SetUnit(nullptr);
    filler.SetTemplate("{text_value} {unit}");
    // A null unit fills in as nothing, but the space in the template stays.
    EXPECT_EQ(Format(filler, param), "2.3 ");

    CMTSharedMetadata metadata;
    // Without this entry {display_name} fell back to the record's name, Gain.
    metadata.AddString("display_name", CStringInfo("Display", nullptr, "Input Gain"));
    param.GetInfoRecord().SetFactory(&metadata);
    filler.SetTemplate("{display_name}");
    EXPECT_EQ(Format(filler, param), "Input Gain");
}

// Appending into a buffer that holds a text already gives that text followed by exactly what
// FormatParam hands over, for every converter (none: the record's default one) and with or
// without a unit.
TEST(ParamDataToTextTest, AppendsAfterWhatTheBufferHolds)
{
    // In the enum rows 1.4 picks index 1, On, and 7.0 lies outside the two items yet still gets
    // its unit. With a null or empty unit {as_string} also drops the space before it.
    struct {
        IParamValueToText* converter;
        const char* unit;
        double value;
        const char* textTemplate;
        const char* expected;
    } const cases[] = {
        {new CParamValueToText("%.1f", false, "<{value}>"), "dB", 2.26, "{text_value}|{as_string}", "<2.3>|<2.3> dB"},
        {new CParamValueToText("%.2f", true, "{value}"), nullptr, 1500.0, "{text_value}|{as_string}", "1.50k|1.50k"},
        {new CEnumToText("Off;On;Auto"), "", 1.4, "{text_value}|{as_string}", "On|On"},
        {new CEnumToText("Off;On"), "x", 7.0, "[{text_value}]|{as_string}", "[Out Of Bounds]|Out Of Bounds x"},
        {nullptr, "Hz", 3.0, "{text_value}|{as_string}|{value}", "3.00|3.00 Hz|3.00"},
        {nullptr, nullptr, 3.0, "{as_string}", "3.00"},
    };
    for (const auto& entry : cases) {
        CCaptureParam param;
        // The range is wide so that values such as 1500 are not clamped.
        param.GetInfoRecord().CopyFrom(CParamInfo(kParamContinuous, "P", entry.unit, nullptr, entry.converter, -1e6, 1e6, 0));
        param.SetValue(entry.value);
        const CParamDataToText filler("%.2f", false, entry.textTemplate);
        EXPECT_EQ(Format(filler, param), entry.expected) << entry.textTemplate;
        Vesk::Core::CCharString buffer("a text already there, longer than the room a template asks for: ");
        const std::string before = buffer.GetString();
        filler.AppendParam(param, buffer);
        EXPECT_EQ(buffer.GetString(), before + entry.expected) << entry.textTemplate;
    }
}

} // namespace
