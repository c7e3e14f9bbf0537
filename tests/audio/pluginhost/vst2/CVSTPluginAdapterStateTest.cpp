// The state document of a hosted VST 2 plug-in: what it holds for plug-ins with and without
// chunks, and what reading it refuses.

#include <gtest/gtest.h>

#include <string>

#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "tests/audio/pluginhost/vst2/VSTTestFixtures.h"

namespace Vesk::Audio::VSTHost {
namespace {

using namespace Platform::Vst2;

using TestSupport::VST2::Fixture;
using TestSupport::VST2::Probe;

TEST(CVSTPluginAdapterStateTest, ParametersTravelByNameAndAnotherPluginsStateIsRefused)
{
    auto source = CVSTPluginAdapter::Create(Fixture("Plain").c_str(), 0);
    ASSERT_NE(source, nullptr);
    source->GetVSTProcessor().GetHostParams().GetParam(1).SetValue(0.375);
    Serialization::CMemDataObject document;
    ASSERT_TRUE(source->Serialize(document));
    int32_t version = 0, id = 0;
    double p1 = 0.0;
    EXPECT_TRUE(document.ReadInt("version", version) && version == 2);
    EXPECT_TRUE(document.ReadInt("uniqueID", id) && id == source->GetUniqueID());
    EXPECT_TRUE(document.ReadDouble("p1", p1) && p1 == 0.375);
    EXPECT_TRUE(document.HasValue("p0") && document.HasValue("programNumber") && document.HasValue("programName"));
    EXPECT_FALSE(document.HasValue("chunk"));

    auto target = CVSTPluginAdapter::Create(Fixture("Plain").c_str(), 0);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->DeSerialize(document));
    EXPECT_DOUBLE_EQ(target->GetVSTProcessor().GetHostParams().GetParam(1).GetValue(), 0.375);

    // Another plug-in's document: only the bypass state read before the identifier is applied.
    Serialization::CMemDataObject other;
    ASSERT_TRUE(other.WriteBool("bypassed", true) && other.WriteInt("uniqueID", 1234) && other.WriteDouble("p1", 0.5));
    auto fresh = CVSTPluginAdapter::Create(Fixture("Plain").c_str(), 0);
    EXPECT_FALSE(fresh->DeSerialize(other));
    EXPECT_DOUBLE_EQ(fresh->GetVSTProcessor().GetHostParams().GetParam(1).GetValue(), 1.0);
    EXPECT_TRUE(fresh->GetProcessor()->IsBypassed());
}

TEST(CVSTPluginAdapterStateTest, ChunksGoBackAsBankOrAsProgramForOldDocuments)
{
    auto source = CVSTPluginAdapter::Create(Fixture("Chunk").c_str(), 0);
    ASSERT_NE(source, nullptr);
    Serialization::CMemDataObject document;
    ASSERT_TRUE(source->Serialize(document));
    EXPECT_TRUE(document.HasValue("chunk"));
    EXPECT_FALSE(document.HasValue("p0"));

    auto target = CVSTPluginAdapter::Create(Fixture("Chunk").c_str(), 0);
    ASSERT_TRUE(target->DeSerialize(document));
    EXPECT_EQ(Probe(*target, 5), 0);
    EXPECT_EQ(Probe(*target, 6), 5);
    EXPECT_EQ(target->GetStateVersion(), 2);

    // Without "version" the document is of the first kind: its chunk is a program's.
    ASSERT_TRUE(document.RemoveValue("version"));
    auto old = CVSTPluginAdapter::Create(Fixture("Chunk").c_str(), 0);
    ASSERT_TRUE(old->DeSerialize(document));
    EXPECT_EQ(old->GetStateVersion(), 1);
    EXPECT_EQ(Probe(*old, 5), 1);

    // A document without its chunk is incomplete, and nothing is given to the plug-in.
    ASSERT_TRUE(document.RemoveValue("chunk"));
    auto missing = CVSTPluginAdapter::Create(Fixture("Chunk").c_str(), 0);
    EXPECT_FALSE(missing->DeSerialize(document));
    EXPECT_EQ(Probe(*missing, 5), -1);
}

} // namespace
} // namespace Vesk::Audio::VSTHost
