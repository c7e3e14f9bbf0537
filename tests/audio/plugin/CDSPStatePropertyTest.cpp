/*
 * Checks how the state of a DSP core travels as a property value. The value holds a document that
 * it writes to and reads from a data stream; the property fills such a value from the core when
 * read and loads one into the core when stored. The fake core keeps a single integer as its state,
 * and documents are compared by the text they save to.
 */
#include "audio/plugin/state/CDSPStateProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/plugin/state/CDSPStatePropertyValue.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/CEmptyDataObject.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "tests/support/plugin/CFakeDSPCore.h"

namespace Vesk::Audio::Plugin {
namespace {

// The accessor is called on a mutable value, hence the cast, though the document is only saved.
// SaveToText hands over an array that the caller frees with delete[], so the text is copied into
// the string first; a null text gives an empty string.
std::string Text(const CDSPStatePropertyValue& value)
{
    char* text = nullptr;
    EXPECT_TRUE(const_cast<CDSPStatePropertyValue&>(value).GetDocument().SaveToText(text));
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// A DSP core with one persistent value "servers".
class CStatefulCore : public TestSupport::CFakeDSPCore, public virtual Serialization::ISerializable {
public:
    // The core is its own state object, so a save or load by the property ends in the servers
    // field below.
    Serialization::ISerializable* GetPersistentState() override { return this; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteInt("servers", servers); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return stream.ReadInt("servers", servers); }
    int32_t servers = 3;
};

TEST(CDSPStatePropertyValueTest, WrittenStateReadsBackAsTheSameDocument)
{
    CDSPStatePropertyValue value;
    ASSERT_TRUE(value.GetDocument().WriteInt("servers", 5));
    Serialization::CMemDataObject stream;
    ASSERT_TRUE(value.Serialize(stream));
    CDSPStatePropertyValue copy;
    ASSERT_TRUE(copy.DeSerialize(stream));
    EXPECT_EQ(Text(copy), Text(value));
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(value.Clone());
    EXPECT_EQ(Text(dynamic_cast<CDSPStatePropertyValue&>(*clone)), Text(value));
    // Equals gives false even for a clone with the same text, so it cannot serve as a comparison
    // of content.
    EXPECT_FALSE(value.Equals(*clone));
}

TEST(CDSPStatePropertyValueTest, MissingDataClearsTheDocumentUnlessTheStreamIsPartial)
{
    CDSPStatePropertyValue value;
    ASSERT_TRUE(value.GetDocument().WriteInt("servers", 5));
    const std::string before = Text(value);
    // Only the first argument differs between the two reads. With true, the absent data leaves the
    // document alone and the read succeeds; with false, the document goes back to that of a new
    // value and the read fails.
    EXPECT_TRUE(value.DeSerialize(Serialization::CEmptyDataObject(true, nullptr)));
    EXPECT_EQ(Text(value), before);
    EXPECT_FALSE(value.DeSerialize(Serialization::CEmptyDataObject(false, nullptr)));
    EXPECT_EQ(Text(value), Text(CDSPStatePropertyValue()));
    // Text that does not parse is refused.
    Serialization::CMemDataObject garbage;
    ASSERT_TRUE(garbage.WriteString("data", "<Root><unclosed>"));
    EXPECT_FALSE(value.DeSerialize(garbage));
}

TEST(CDSPStatePropertyValueTest, FactoryAnswersOnlyTheValueInterface)
{
    EXPECT_TRUE(CDSPStatePropertyValue::Registered);
    auto& factory = Runtime::TObjectFactory<CDSPStatePropertyValue, DataModel::Objects::IDynamicPropertyValue>::GetInstance();
    EXPECT_EQ(factory.Create(CDSPStatePropertyValue::ClassId, "{00000000-0000-0000-0000-000000000000}"), nullptr);
    void* made = factory.Create(CDSPStatePropertyValue::ClassId, DataModel::Objects::IDynamicPropertyValue::InterfaceId);
    ASSERT_NE(made, nullptr);
    // The object was handed out as a void pointer, so it goes back under the same interface id it
    // was created with.
    EXPECT_TRUE(factory.Destroy(DataModel::Objects::IDynamicPropertyValue::InterfaceId, made));
}

TEST(CDSPStatePropertyTest, ReadingSavesTheStateAndStoringLoadsIt)
{
    CStatefulCore core;
    System::CCriticalSection lock;
    // The property refers to the core and the lock, so both are declared before it and outlive it.
    CDSPStateProperty property(core, &lock);
    const auto& read = dynamic_cast<const CDSPStatePropertyValue&>(property.GetValue());
    EXPECT_NE(Text(read).find("servers=\"3\""), std::string::npos) << Text(read);

    CDSPStatePropertyValue next;
    ASSERT_TRUE(next.GetDocument().WriteInt("servers", 7));
    // The way back: the document holding 7 reaches the core's DeSerialize, which overwrites the
    // initial 3.
    property.SetValue(next);
    EXPECT_EQ(core.servers, 7);
}

} // namespace
} // namespace Vesk::Audio::Plugin
