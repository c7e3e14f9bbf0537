#include <gtest/gtest.h>

#include <memory>

#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CMTCaptureString.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamDataToText.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace {

using namespace Vesk::DataModel::Objects;
using Vesk::TestSupport::CRecordingListener;

std::string Format(const CParamDataToText& filler, const CCaptureParam& param)
{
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
    filler.SetTemplate("{value}|{min}|{max}|{default}|{name}|{comment}|{as_string}|{display_name}|{other}|{{");
    EXPECT_EQ(Format(filler, param), "2.260|-12.000|12.000|0.000|Gain|Input gain|2.3 dB|Gain|{other}|{");
    filler.GetConverter().SetDropTrailingZeros(true);
    EXPECT_EQ(changes.GetCount(), 2);
    EXPECT_EQ(Format(filler, param).substr(0, 13), "2.26|-12|12|0");

    param.GetInfoRecord().SetUnit(nullptr);
    filler.SetTemplate("{text_value} {unit}");
    EXPECT_EQ(Format(filler, param), "2.3 ");

    CMTSharedMetadata metadata;
    metadata.AddString("display_name", CStringInfo("Display", nullptr, "Input Gain"));
    param.GetInfoRecord().SetFactory(&metadata);
    filler.SetTemplate("{display_name}");
    EXPECT_EQ(Format(filler, param), "Input Gain");
}

} // namespace
