/*
 * Checks two small collection helpers of the plug-in. The serializer writes a count and one
 * numbered object per entry into a memory data object, which the test reads back by name. The
 * vector mux shows two parameter lists as one and can swap which of them comes first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "audio/plugin/state/TInputObjectsSerializer.h"
#include "framework/core/containers/TConstVectorMux.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CTypeDeSerializerTester.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/TRecordVector.h"

namespace Vesk::Audio::Plugin {
namespace {

using namespace DataModel::Objects;

TEST(TInputObjectsSerializer, WritesCountAndTypedObjects)
{
    TestSupport::TRecordVector<CCurveInfo, IConstCurveInfo> infos(3);
    for (int i = 0; i < 3; ++i)
        infos.Record(i).SetDefaultFunction(Math::CConstantFunction(i));
    // The factories are built over the three curve infos, and the serializer takes its entries
    // from them.
    CCurveInputFactories curves(infos, nullptr);
    Serialization::CMemDataObject stream(nullptr);
    ASSERT_TRUE(TInputObjectsSerializer<CCurveInputFactories>(curves).Serialize(stream));
    std::int32_t count = 0;
    ASSERT_TRUE(stream.ReadInt("count", count));
    EXPECT_EQ(3, count);
    // The names are numbered from zero, so a count of 3 goes with obj0 to obj2.
    for (const char* name : {"obj0", "obj1", "obj2"}) {
        Serialization::CTypeDeSerializerTester probe;
        EXPECT_TRUE(stream.ReadObject(name, probe)) << name;
    }

    TestSupport::TRecordVector<CCurveInfo, IConstCurveInfo> none(0);
    CCurveInputFactories empty(none, nullptr);
    Serialization::CMemDataObject nothing(nullptr);
    ASSERT_TRUE(TInputObjectsSerializer<CCurveInputFactories>(empty).Serialize(nothing));
    // An empty list still serializes with success but leaves no count behind, so a reader has to
    // take a missing count as none.
    EXPECT_FALSE(nothing.HasValue("count"));
}

TEST(TConstVectorMux, JoinsOwnAndDSPParameters)
{
    TestSupport::TRecordVector<CParamInfo, IConstParamInfo> own(1);
    TestSupport::TRecordVector<CParamInfo, IConstParamInfo> dsp(5);
    own.Record(0).SetName("Bypass");
    dsp.Record(0).SetName("Gain");
    Containers::TConstVectorMux<IConstParamInfo> joined(own, dsp);
    // One own parameter and five of the DSP give 6, with index 0 for the own one and 1 to 5 for
    // the others.
    EXPECT_EQ(6, joined.GetCount());
    EXPECT_STREQ("Bypass", joined.GetAt(0).GetName());
    EXPECT_STREQ("Gain", joined.GetAt(1).GetName());
    // After the swap the five DSP parameters take 0 to 4 and the own one moves to 5, so an index
    // held from before means another parameter.
    joined.Exchange();
    EXPECT_STREQ("Gain", joined.GetAt(0).GetName());
    EXPECT_STREQ("Bypass", joined.GetAt(5).GetName());
}

} // namespace
} // namespace Vesk::Audio::Plugin
