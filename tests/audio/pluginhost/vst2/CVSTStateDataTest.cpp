// The state document a VST 2 slot value keeps while its plug-in is not loaded.
#include <gtest/gtest.h>

#include <string>

#include "audio/pluginhost/vst2/CVSTStateData.h"
#include "framework/core/serialization/CMemDataObject.h"

namespace Vesk::Audio::VSTHost {
namespace {

// A version 2 document of a plug-in without chunks and with count parameter values.
void WriteDocument(Serialization::CMemDataObject& document, int32_t count, int32_t version = 2)
{
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(document.WriteInt("version", version));
    ASSERT_TRUE(document.WriteBool("bypassed", true));
    ASSERT_TRUE(document.WriteInt("uniqueID", 1234));
    // Keys run from "p0", so a count of 3 writes 0, 0.1 and 0.2 under "p0" to "p2".
    for (int32_t i = 0; i < count; ++i)
        ASSERT_TRUE(document.WriteDouble(CVSTStateData::ParamKey(i).c_str(), 0.1 * i));
    ASSERT_TRUE(document.WriteInt("programNumber", 3));
    ASSERT_TRUE(document.WriteString("programName", "Lead"));
}

TEST(CVSTStateDataTest, AKeptDocumentIsWrittenBackValueForValue)
{
    Serialization::CMemDataObject document;
    WriteDocument(document, 3);
    CVSTStateData state;
    ASSERT_TRUE(state.DeSerialize(document));
    Serialization::CMemDataObject written;
    // Serializes a copy, so the kept values must survive copying the state too.
    ASSERT_TRUE(CVSTStateData(state).Serialize(written));
    // Eight values each: three parameters and the five others. An equal count shows that none was
    // dropped or added.
    EXPECT_EQ(written.GetCount(), document.GetCount());
    double value = 0.0;
    ASSERT_TRUE(written.ReadDouble("p2", value));
    EXPECT_DOUBLE_EQ(value, 0.2);
    int32_t program = 0;
    ASSERT_TRUE(written.ReadInt("programNumber", program));
    EXPECT_EQ(program, 3);
}

// A later document replaces the kept one: what it lacks goes, parameter values beyond its last
// included, unless the stream keeps absent values.
TEST(CVSTStateDataTest, WhatTheNextDocumentLacksIsDroppedUnlessItKeepsAbsentValues)
{
    for (bool incremental : {false, true}) {
        SCOPED_TRACE(incremental);
        Serialization::CMemDataObject first;
        WriteDocument(first, 4);
        CVSTStateData state;
        ASSERT_TRUE(state.DeSerialize(first));
        Serialization::CMemDataObject second;
        // Marks the stream as one that keeps absent values, which decides whether the first
        // document's other values stay.
        second.m_incremental = incremental;
        ASSERT_TRUE(second.WriteInt("version", 2));
        ASSERT_TRUE(second.WriteDouble("p0", 0.9));
        ASSERT_TRUE(second.WriteDouble("p1", 0.8));
        // The second document has no uniqueID. Read incrementally, the one from the first document
        // still stands and the result is true; otherwise it is gone and the result is false.
        EXPECT_EQ(state.DeSerialize(second), incremental);
        const Serialization::CMemDataObject& kept = state.GetValues();
        for (const char* key : {"bypassed", "uniqueID", "p2", "p3", "programNumber", "programName"})
            EXPECT_EQ(kept.HasValue(key), incremental) << key;
        double value = 0.0;
        // The new values are taken in both rounds, even in the one where DeSerialize returned
        // false.
        ASSERT_TRUE(kept.ReadDouble("p0", value));
        EXPECT_DOUBLE_EQ(value, 0.9);
    }
}

TEST(CVSTStateDataTest, AVersionOneDocumentCarriesNoProgramAndAChunkNoValues)
{
    Serialization::CMemDataObject old;
    // The helper writes the program number and name whatever the version, so the reader itself has
    // to leave them out for version 1.
    WriteDocument(old, 2, 1);
    CVSTStateData state;
    EXPECT_TRUE(state.DeSerialize(old));
    EXPECT_FALSE(state.GetValues().HasValue("programNumber"));
    EXPECT_FALSE(state.GetValues().HasValue("programName"));
    EXPECT_TRUE(state.GetValues().HasValue("p1"));

    Serialization::CMemDataObject chunked;
    // Holds p0 and p1 beside the chunk added below; with a chunk present, the parameter values are
    // not kept.
    WriteDocument(chunked, 2);
    const unsigned char bytes[] = {1, 2, 3};
    ASSERT_TRUE(chunked.WriteData("chunk", bytes, sizeof(bytes)));
    ASSERT_TRUE(chunked.RemoveValue("uniqueID"));
    CVSTStateData fresh;
    // False does not mean that nothing was read: the chunk is kept all the same.
    EXPECT_FALSE(fresh.DeSerialize(chunked));
    EXPECT_TRUE(fresh.GetValues().HasValue("chunk"));
    EXPECT_FALSE(fresh.GetValues().HasValue("p0"));
}

} // namespace
} // namespace Vesk::Audio::VSTHost
