/*
 * Checks how CSubSkinPersistentData is written to XML, read back, queried, compared and created
 * through the class registry. Values are serialized into an in-memory document or read from a
 * short XML body, and the public kind and source fields are then compared. The failure cases
 * matter to callers: reading can fail after part of the object has already changed.
 */
#include "framework/appengine/ui/CSubSkinPersistentData.h"

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/support/serialization/XmlText.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vesk::AppEngine {
namespace {

using DataModel::Objects::IDynamicPropertyValue;

TEST(CSubSkinPersistentData, WritesTheSourceKindTheSourceAndTheState)
{
    CSubSkinPersistentData value;
    value.m_kind = CSubSkinPersistentData::kStringSource;
    value.m_source = "<SKIN/>";
    Serialization::CXmlDataObject document;
    ASSERT_TRUE(value.Serialize(document));
    const std::string text = TestSupport::XmlText(document);
    EXPECT_NE(text.find("srcType=\"string\""), std::string::npos) << text;
    // The source is itself markup, so its angle brackets must be escaped to fit in an attribute.
    EXPECT_NE(text.find("src=\"&lt;SKIN/&gt;\""), std::string::npos) << text;
    EXPECT_NE(text.find("<state"), std::string::npos) << text;

    // A new value starts as a file source, so the string kind found below must have come from the
    // document.
    CSubSkinPersistentData read;
    ASSERT_TRUE(read.DeSerialize(document));
    EXPECT_EQ(read.m_kind, CSubSkinPersistentData::kStringSource);
    EXPECT_EQ(read.m_source, "<SKIN/>");
}

TEST(CSubSkinPersistentData, AnUnknownSourceTypeKeepsTheKindAndAMissingSourceFails)
{
    auto unknown = TestSupport::XmlFromBody(R"(<Root srcType="url" src="a.vsml"><state/></Root>)");
    ASSERT_NE(unknown, nullptr);
    CSubSkinPersistentData value;
    // Set to the kind that is not the default, so that keeping it can be told from falling back to
    // a file source.
    value.m_kind = CSubSkinPersistentData::kStringSource;
    EXPECT_TRUE(value.DeSerialize(*unknown));
    EXPECT_EQ(value.m_kind, CSubSkinPersistentData::kStringSource);
    EXPECT_EQ(value.m_source, "a.vsml");

    auto noSource = TestSupport::XmlFromBody(R"(<Root srcType="file"><state/></Root>)");
    ASSERT_NE(noSource, nullptr);
    EXPECT_FALSE(value.DeSerialize(*noSource));
    // The failed read is not rolled back: the kind has already changed to file, while the source
    // still holds "a.vsml" from the read before.
    EXPECT_EQ(value.m_kind, CSubSkinPersistentData::kFileSource);
    EXPECT_EQ(value.m_source, "a.vsml");
}

TEST(CSubSkinPersistentData, AnswersOnlyItsOwnClassAndIsNeverEqual)
{
    CSubSkinPersistentData value;
    EXPECT_EQ(value.QueryInterface(CSubSkinPersistentData::ClassId), &value);
    // The class derives from this interface, yet the query answers null; it knows only its own
    // class id.
    EXPECT_EQ(value.QueryInterface(IDynamicPropertyValue::InterfaceId), nullptr);
    std::unique_ptr<IDynamicPropertyValue> clone(value.Clone());
    EXPECT_FALSE(value.Equals(*clone));
    // Even the same object does not equal itself, so Equals cannot be used to detect an unchanged
    // value.
    EXPECT_FALSE(value.Equals(value));
}

TEST(CSubSkinPersistentData, TheClassRegistryMakesEmptyValuesForExactlyItsPair)
{
    ASSERT_TRUE(CSubSkinPersistentData::kRegistered);
    std::unique_ptr<IDynamicPropertyValue> made(Runtime::CreateObjectAs<IDynamicPropertyValue>(CSubSkinPersistentData::ClassId));
    ASSERT_NE(made, nullptr);
    // The cast relies on QueryInterface returning the object's own address for its class id, as
    // the test above checks.
    auto* data = static_cast<CSubSkinPersistentData*>(made->QueryInterface(CSubSkinPersistentData::ClassId));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_kind, CSubSkinPersistentData::kFileSource);
    EXPECT_TRUE(data->m_source.empty());
    // The lookup needs both halves of the pair: a known class with the wrong interface gives null,
    // and so does an unknown class with the right one.
    EXPECT_EQ(Runtime::CreateObject(CSubSkinPersistentData::ClassId, CSubSkinPersistentData::ClassId), nullptr);
    EXPECT_EQ(Runtime::CreateObject("{00000000-0000-0000-0000-000000000000}", IDynamicPropertyValue::InterfaceId), nullptr);
}

} // namespace
} // namespace Vesk::AppEngine
