/*
 * Pins down the table that maps control slots to plug-in parameters: its slot operations,
 * equality, cloning, creation by id and stored form. Each slot holds entries of a plug-in index, a
 * parameter index and a min and max bound. Most reading tests turn a short XML body into a stored
 * object, deserialize a table from it and compare slots and entries. Wrapping the same object in
 * an incremental view makes it a partial stream, for which absent data means "keep what is there"
 * and not "use the default".
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "tests/support/serialization/CIncrementalView.h"
#include "tests/support/serialization/XmlText.h"

namespace Vesk::Audio::PluginHost {
namespace {

using DataModel::Objects::IDynamicPropertyValue;
using Entry = CParamsMappingTable::PluginParamIndex;
using Slot = CParamsMappingTable::PluginParamIndexes;
using TestSupport::XmlFromBody;

// The ASSERT leaves just this helper, not the calling test, but it does stop the reads below from
// using an index past the end. Bounds are compared exactly, since they are stored and read back
// without arithmetic.
void ExpectEntry(const Slot& slot, int index, int plugin, int param, double min, double max)
{
    ASSERT_LT(index, slot.GetCount());
    EXPECT_EQ(plugin, slot[index].pluginPropIndex);
    EXPECT_EQ(param, slot[index].paramIndex);
    EXPECT_EQ(min, slot[index].min);
    EXPECT_EQ(max, slot[index].max);
}

TEST(CParamsMappingTable, SlotOperationsKeepPairsOnceAndOrder)
{
    Slot slot;
    EXPECT_TRUE(slot.IsEmpty());
    slot.Add(1, 4);
    slot.Add(2, 5);
    // This pair is already present, so five Add calls leave four entries. Both numbers form the
    // key: (2, 5) and (2, 7) are kept side by side.
    slot.Add(1, 4);
    slot.Add(3, 6);
    slot.Add(2, 7);
    ASSERT_EQ(4, slot.GetCount());
    ExpectEntry(slot, 0, 1, 4, 0.0, 1.0);
    // Removes every entry of plug-in 2, here (2, 5) and (2, 7), and leaves (1, 4) and (3, 6) in
    // their old order.
    EXPECT_TRUE(slot.RemovePlugin(2));
    ASSERT_EQ(2, slot.GetCount());
    ExpectEntry(slot, 0, 1, 4, 0.0, 1.0);
    ExpectEntry(slot, 1, 3, 6, 0.0, 1.0);
    EXPECT_FALSE(slot.RemovePlugin(9));
    // Plug-in 1 is present, but with parameter 4. Remove needs both numbers to match.
    EXPECT_FALSE(slot.Remove(1, 5));
    EXPECT_TRUE(slot.Remove(1, 4));
    EXPECT_TRUE(slot.Remove(3, 6));
    EXPECT_TRUE(slot.IsEmpty());

    CParamsMappingTable table(3);
    table.GetSlot(1).Add(0, 0);
    EXPECT_TRUE(table.GetSlot(1).Remove(0, 0));
    EXPECT_EQ(3, table.GetSlotCount()) << "an emptied slot stays in place";
}

// One filled slot and one empty slot, with a single bound moved off its default, so that lost
// slots, swapped entries and dropped bounds all show up in a comparison.
CParamsMappingTable TwoSlotTable()
{
    CParamsMappingTable table(2);
    table.GetSlot(0).Add(3, 12);
    table.GetSlot(0).Add(1, 2);
    table.GetSlot(0)[1].min = 0.25;
    return table;
}

// Each level stores a count and then numbered children. The empty second slot is written too, as
// m1 with a count of 0, because dropping it would lose its position.
const std::string kTwoSlotBody = "<Root><map mCount=\"2\"><m0 pCount=\"2\">"
                                 "<p0 pluginPropIndex=\"3\" paramIndex=\"12\" min=\"0\" max=\"1\"/>"
                                 "<p1 pluginPropIndex=\"1\" paramIndex=\"2\" min=\"0.25\" max=\"1\"/>"
                                 "</m0><m1 pCount=\"0\"/></map></Root>";

TEST(CParamsMappingTable, SavedFormIsExactAndReadsBack)
{
    const CParamsMappingTable table = TwoSlotTable();
    Serialization::CXmlDataObject stored;
    EXPECT_TRUE(table.Serialize(stored));
    EXPECT_EQ(TestSupport::kXmlDeclaration + kTwoSlotBody, TestSupport::XmlText(stored));

    // Starts with five slots and must end with two: a full read replaces the old size instead of
    // merging into it.
    CParamsMappingTable read(5);
    EXPECT_TRUE(read.DeSerialize(stored));
    EXPECT_TRUE(read.Equals(table));
    EXPECT_TRUE(table.Equals(read));

    Serialization::CMemDataObject memory;
    EXPECT_TRUE(table.Serialize(memory));
    CParamsMappingTable fromMemory;
    EXPECT_TRUE(fromMemory.DeSerialize(memory));
    EXPECT_TRUE(fromMemory.Equals(table));
}

TEST(CParamsMappingTable, EqualsComparesSlotsEntriesAndClass)
{
    const CParamsMappingTable table = TwoSlotTable();
    CParamsMappingTable other = TwoSlotTable();
    EXPECT_TRUE(table.Equals(other));
    // Just one bound differs, so Equals has to look at min and max as well as at the indexes.
    other.GetSlot(0)[0].max = 0.5;
    EXPECT_FALSE(table.Equals(other));
    EXPECT_TRUE(CParamsMappingTable().Equals(CParamsMappingTable(0)));
    // Empty slots count: a table with one empty slot is not equal to a table with none.
    EXPECT_FALSE(CParamsMappingTable().Equals(CParamsMappingTable(1)));
    EXPECT_FALSE(table.Equals(DataModel::Objects::CEmptyDynamicPropertyValue()));

    const std::unique_ptr<IDynamicPropertyValue> clone(table.Clone());
    EXPECT_TRUE(clone->Equals(table));
    // The pointer refers into the clone, which the unique_ptr above owns, so it is valid only
    // while that lives.
    const auto* cloned = static_cast<const CParamsMappingTable*>(clone->QueryInterfaceConst(CParamsMappingTable::ClassId));
    ASSERT_NE(nullptr, cloned);
    EXPECT_EQ(2, cloned->GetAllocatedSlots()) << "each array allocated to its used size";
    EXPECT_EQ(2, cloned->GetSlot(0).GetAllocated());
    EXPECT_EQ(nullptr, table.QueryInterfaceConst(nullptr));
    EXPECT_EQ(nullptr, table.QueryInterfaceConst(IDynamicPropertyValue::InterfaceId));
    EXPECT_STREQ(CParamsMappingTable::ClassId, table.GetTypeId());
}

TEST(CParamsMappingTable, FactoryCreatesThroughTheClassRegistry)
{
    EXPECT_TRUE(CParamsMappingTable::Registered);
    // The ids are spelled out as text, so changing the registered ids makes this test fail. Stored
    // data that names a class by id would stop loading in the same way.
    const std::unique_ptr<IDynamicPropertyValue> created(static_cast<IDynamicPropertyValue*>(
        Runtime::CreateObject("{D0A22DA4-83B1-4dd4-A037-7509D066EE26}", "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}")));
    ASSERT_NE(nullptr, created);
    EXPECT_TRUE(created->Equals(CParamsMappingTable()));
    // The class id is the right one, but the interface id differs from the one used above, so no
    // object is created.
    EXPECT_EQ(nullptr, Runtime::CreateObject(CParamsMappingTable::ClassId, "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}"));
    EXPECT_EQ(nullptr, Runtime::CreateObject("", IDynamicPropertyValue::InterfaceId));
    auto& factory = Runtime::TObjectFactory<CParamsMappingTable, IDynamicPropertyValue>::GetInstance();
    EXPECT_FALSE(factory.Destroy(CParamsMappingTable::ClassId, nullptr));
    // Destroy takes the interface id the object was created under and frees the object, so the
    // test has nothing left to delete.
    EXPECT_TRUE(factory.Destroy(IDynamicPropertyValue::InterfaceId,
                                factory.Create(CParamsMappingTable::ClassId, IDynamicPropertyValue::InterfaceId)));
}

struct ReadCase {
    const char* name;
    std::string body;
    // True reads the body through the incremental view, false reads it as a full stream.
    bool partial;
    bool result;
    int slots;
    int entriesInSlot1; // entries of slot 1 after reading, -1 when not checked
};

TEST(CParamsMappingTable, ReadsOlderAndListForms)
{
    // An entry without a plug-in or parameter (-1) is dropped when it is alone in its slot, but
    // kept beside another, hence 0 entries in one case and 2 in the other. A missing paramIndex
    // makes the read return false, yet both entries are in the table afterwards. A negative count
    // with no items reads as zero slots.
    const ReadCase cases[] = {
        {"older single-entry form",
         "<Root><map mCount=\"3\"><m0 pCount=\"0\"/><m1 pluginPropIndex=\"2\" "
         "paramIndex=\"7\"/><m2 pCount=\"0\"/></map></Root>",
         false, true, 3, 1},
        {"older form without a plug-in",
         "<Root><map mCount=\"2\"><m0 pCount=\"0\"/><m1 pluginPropIndex=\"-1\" "
         "paramIndex=\"7\"/></map></Root>",
         false, true, 2, 0},
        {"lone unmapped entry",
         "<Root><map mCount=\"2\"><m0 pCount=\"0\"/><m1 pCount=\"1\"><p0 pluginPropIndex=\"1\" "
         "paramIndex=\"-1\"/></m1></map></Root>",
         false, true, 2, 0},
        {"unmapped entry beside another",
         "<Root><map mCount=\"2\"><m0 pCount=\"0\"/><m1 pCount=\"2\"><p0 "
         "pluginPropIndex=\"1\" paramIndex=\"-1\"/><p1 pluginPropIndex=\"1\" "
         "paramIndex=\"3\"/></m1></map></Root>",
         false, true, 2, 2},
        {"entry without an index",
         "<Root><map mCount=\"2\"><m0 pCount=\"0\"/><m1 pCount=\"2\"><p0 "
         "pluginPropIndex=\"1\"/><p1 pluginPropIndex=\"1\" paramIndex=\"3\"/></m1></map></Root>",
         false, false, 2, 2},
        {"negative count is empty", "<Root><map mCount=\"-4\"/></Root>", false, true, 0, -1},
        {"no map", "<Root/>", false, false, 1, -1},
        {"no map, partial", "<Root/>", true, true, 1, -1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto stored = XmlFromBody(c.body);
        ASSERT_NE(nullptr, stored);
        // Starts with one slot, so the expected count of 1 in the "no map" cases means the table
        // was not touched.
        CParamsMappingTable table(1);
        const bool result = c.partial ? table.DeSerialize(TestSupport::CIncrementalView(*stored)) : table.DeSerialize(*stored);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.slots, table.GetSlotCount());
        // The slot count was already checked above without stopping the test, so this guards
        // GetSlot(1) when too few slots were read.
        if (c.entriesInSlot1 >= 0 && table.GetSlotCount() > 1) {
            EXPECT_EQ(c.entriesInSlot1, table.GetSlot(1).GetCount());
        }
    }
}

// In the older form the indexes sit on the slot object itself, with no pCount. That slot becomes a
// list of one entry with the default bounds 0 and 1.
TEST(CParamsMappingTable, OlderFormSlotLoadsAsOneEntry)
{
    auto stored = XmlFromBody("<Root><map mCount=\"3\"><m0 pCount=\"0\"/><m1 pluginPropIndex=\"2\" "
                              "paramIndex=\"7\"/><m2 pCount=\"0\"/></map></Root>");
    ASSERT_NE(nullptr, stored);
    CParamsMappingTable table;
    EXPECT_TRUE(table.DeSerialize(*stored));
    ASSERT_EQ(3, table.GetSlotCount());
    EXPECT_EQ(1, table.GetSlot(1).GetCount());
    ExpectEntry(table.GetSlot(1), 0, 2, 7, 0.0, 1.0);
}

TEST(CParamsMappingTable, MissingBoundsDefaultFromAFullStreamAndStayFromAPartialOne)
{
    const std::string body = "<Root><map mCount=\"1\"><m0 pCount=\"1\"><p0 pluginPropIndex=\"4\" paramIndex=\"5\"/>"
                             "</m0></map></Root>";
    auto stored = XmlFromBody(body);
    ASSERT_NE(nullptr, stored);
    CParamsMappingTable table(1);
    table.GetSlot(0).Add(4, 5);
    // Bounds away from 0 and 1 make a kept value distinguishable from a default one.
    table.GetSlot(0)[0].min = 0.3;
    table.GetSlot(0)[0].max = 0.6;
    // Copied before the first read, so both tables start from the same bounds, 0.3 and 0.6.
    CParamsMappingTable partial(table);
    EXPECT_TRUE(table.DeSerialize(*stored));
    ExpectEntry(table.GetSlot(0), 0, 4, 5, 0.0, 1.0);
    EXPECT_TRUE(partial.DeSerialize(TestSupport::CIncrementalView(*stored)));
    ExpectEntry(partial.GetSlot(0), 0, 4, 5, 0.3, 0.6);

    // The older form is only tried on a full stream: a partial one reads the list form.
    auto older = XmlFromBody("<Root><map mCount=\"1\"><m0 pluginPropIndex=\"8\" paramIndex=\"9\"/></map></Root>");
    ASSERT_NE(nullptr, older);
    EXPECT_TRUE(partial.DeSerialize(TestSupport::CIncrementalView(*older)));
    // The slot has no pCount, so the partial read changes nothing and still succeeds: the entry
    // stays (4, 5) and does not become (8, 9).
    ExpectEntry(partial.GetSlot(0), 0, 4, 5, 0.3, 0.6);
}

struct MalformedCase {
    std::string body;
    // A partial stream may leave numbered objects out, so fewer of them than the count are
    // refused only from a full stream.
    bool refusedWhenPartial;
};

TEST(CParamsMappingTable, RefusesCountsAboveTheCapOrDisagreeingWithTheItems)
{
    // A count of 5000 with no items is refused even from a partial stream, where missing items are
    // allowed, so the size itself is the reason. Surplus items are refused from both kinds of
    // stream, such as m1 under a count of 1. The count -1 is refused here because an item is
    // present; without items a negative count reads as empty.
    const MalformedCase cases[] = {
        {"<Root><map mCount=\"5000\"/></Root>", true},
        {"<Root><map mCount=\"2147483647\"/></Root>", true},
        {"<Root><map mCount=\"3\"><m0 pCount=\"0\"/></map></Root>", false},
        {"<Root><map mCount=\"1\"><m0 pCount=\"0\"/><m1 pCount=\"0\"/></map></Root>", true},
        {"<Root><map mCount=\"-1\"><m0 pCount=\"0\"/></map></Root>", true},
        {"<Root><map mCount=\"1\"><m0 pCount=\"4097\"/></map></Root>", true},
        {"<Root><map mCount=\"1\"><m0 pCount=\"2\"><p0 pluginPropIndex=\"1\" paramIndex=\"1\"/></m0></map></Root>", false},
        {"<Root><map mCount=\"2\"><m0 pCount=\"0\"/><m1 pCount=\"0\"><p0 pluginPropIndex=\"1\" "
         "paramIndex=\"1\"/></m1></map></Root>",
         true},
    };
    const CParamsMappingTable original = TwoSlotTable();
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.body);
        auto stored = XmlFromBody(c.body);
        ASSERT_NE(nullptr, stored);
        // A fresh table in each round keeps one case from affecting the next. Comparing it with
        // the original shows that a refused read leaves no half-loaded slots behind.
        CParamsMappingTable full = TwoSlotTable();
        EXPECT_FALSE(full.DeSerialize(*stored));
        EXPECT_TRUE(full.Equals(original)) << "the table is left unchanged";
        if (!c.refusedWhenPartial)
            continue;
        CParamsMappingTable partial = TwoSlotTable();
        EXPECT_FALSE(partial.DeSerialize(TestSupport::CIncrementalView(*stored)));
        EXPECT_TRUE(partial.Equals(original)) << "the table is left unchanged (partial)";
    }
}

// A write stream that stores nothing and fails the double writes of one name, nested
// objects included.
class CFailingStream : public Serialization::CMemDataObject {
public:
    explicit CFailingStream(std::string failing) : m_failing(std::move(failing)) {}
    // The name is compared by content. A match returns false before anything is written, and other
    // names go on to the base class.
    bool WriteDouble(const char* name, const double& value) override
    {
        return m_failing != name && Serialization::CMemDataObject::WriteDouble(name, value);
    }
    // Serializes the child into a temporary stream that is dropped on return, and passes the
    // child's result up. The failing name has to travel along because the bounds are written deep
    // down, under map, m0 and p0 in the saved form.
    bool WriteObject(const char*, const Serialization::ISerialize& object) override
    {
        CFailingStream nested(m_failing);
        return object.Serialize(nested);
    }

private:
    std::string m_failing;
};

TEST(CParamsMappingTable, SerializeReportsAFailedWrite)
{
    const CParamsMappingTable table = TwoSlotTable();
    CFailingStream failing("max");
    EXPECT_FALSE(table.Serialize(failing));
    // No bound is called "none", so this run must succeed. It shows that the failure above came
    // from the refused "max" write and not from the stream class itself.
    CFailingStream fine("none");
    EXPECT_TRUE(table.Serialize(fine));
}

} // namespace
} // namespace Vesk::Audio::PluginHost
