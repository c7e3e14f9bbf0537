/*
 * Exercises CMIDIRoutingTable as a sorted set of connections whose endpoints and channels decide
 * what may stand side by side. List copies a table into a vector, so one comparison checks
 * contents and order together, and PortToSlot fixes the two type fields so that a test varies just
 * port, slot and channel. The first tests add, search and remove through the table's own calls.
 * Later ones pass tables through a CMemDataObject, filled either by Serialize or by small
 * hand-made writers, and read them back with DeSerialize. Each test builds its own tables, so no
 * state passes between them.
 */
#include "audio/midi/CMIDIRoutingTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"

namespace Vesk::Audio::MIDI {
namespace {

using Connection = CMIDIRoutingTable::MIDIConnection;
using Serialization::CMemDataObject;

std::vector<Connection> List(const CMIDIRoutingTable& table)
{
    return std::vector<Connection>(table.begin(), table.end());
}

// Source type is 0 and destination type 1. The channel defaults to 0, so PortToSlot(0, 4) and
// PortToSlot(0, 4, 0) are the same connection in the expected lists.
Connection PortToSlot(int port, int slot, int channel = 0)
{
    return Connection(0, port, 1, slot, channel);
}

// For one pair of endpoints the table holds either a single channel-0 connection or any number of
// distinct channel connections, never both. AddConnection keeps this by replacing: the latest
// addition wins over the other kind.
TEST(CMIDIRoutingTableTest, AddKeepsChannelRules)
{
    CMIDIRoutingTable table;
    EXPECT_TRUE(table.AddConnection(PortToSlot(0, 3, 5)));
    EXPECT_TRUE(table.AddConnection(PortToSlot(0, 3, 7)));
    // Adding channel 0 drops the connections on 5 and 7, so one entry is left of three additions.
    EXPECT_TRUE(table.AddConnection(PortToSlot(0, 3, 0)));
    EXPECT_EQ((std::vector<Connection>{PortToSlot(0, 3, 0)}), List(table));

    // The reverse direction: channel 5 pushes out the channel-0 entry, then channel 7 joins it
    // because both are channel connections. An exact duplicate is refused with false.
    EXPECT_TRUE(table.AddConnection(PortToSlot(0, 3, 5)));
    EXPECT_EQ((std::vector<Connection>{PortToSlot(0, 3, 5)}), List(table));
    EXPECT_TRUE(table.AddConnection(PortToSlot(0, 3, 7)));
    EXPECT_FALSE(table.AddConnection(PortToSlot(0, 3, 7)));
    EXPECT_EQ((std::vector<Connection>{PortToSlot(0, 3, 5), PortToSlot(0, 3, 7)}), List(table));

    // Each entry breaks one field: a negative type or index, or a channel of -1 or 17. The
    // endpoints are otherwise those already in the table, so the count of 2 afterwards also shows
    // that a refused connection replaces nothing.
    const Connection invalid[] = {Connection(-1, 0, 1, 3, 0), Connection(0, -1, 1, 3, 0), Connection(0, 0, -5, 3, 0),
                                  Connection(0, 0, 1, -1, 0), Connection(0, 0, 1, 3, -1), Connection(0, 0, 1, 3, 17)};
    for (const Connection& c : invalid)
        EXPECT_FALSE(table.AddConnection(c));
    EXPECT_EQ(2, table.GetCount());
}

// The same rules for endpoints between others: only their own connections are compared,
// replaced or joined, whatever lies before and after them.
TEST(CMIDIRoutingTableTest, ChannelRulesTouchOnlyTheirEndpointsAmongOthers)
{
    CMIDIRoutingTable table;
    for (const Connection& c : {PortToSlot(0, 2, 4), PortToSlot(0, 3, 9), PortToSlot(0, 4, 0), PortToSlot(0, 3, 4),
                                PortToSlot(1, 3, 0), PortToSlot(0, 3, 1)})
        EXPECT_TRUE(table.AddConnection(c));
    // An exact duplicate is refused even when it sits in the middle of its group. The group for
    // port 0 and slot 3 was added as 9, 4, 1 and is listed as 1, 4, 9.
    EXPECT_FALSE(table.AddConnection(PortToSlot(0, 3, 4)));
    EXPECT_EQ((std::vector<Connection>{PortToSlot(0, 2, 4), PortToSlot(0, 3, 1), PortToSlot(0, 3, 4), PortToSlot(0, 3, 9),
                                       PortToSlot(0, 4), PortToSlot(1, 3)}),
              List(table));

    // Three entries collapse into one, taking the table from six to four. The neighbours at slots
    // 2 and 4 and at port 1 must survive, which fails if the replaced range is one entry too wide.
    EXPECT_TRUE(table.AddConnection(PortToSlot(0, 3, 0)));
    EXPECT_EQ((std::vector<Connection>{PortToSlot(0, 2, 4), PortToSlot(0, 3), PortToSlot(0, 4), PortToSlot(1, 3)}), List(table));
    // Channel 6 replaces the channel-0 entry of slot 4; channel 2 then joins it and is placed in
    // front.
    EXPECT_TRUE(table.AddConnection(PortToSlot(0, 4, 6)));
    EXPECT_TRUE(table.AddConnection(PortToSlot(0, 4, 2)));
    EXPECT_EQ((std::vector<Connection>{PortToSlot(0, 2, 4), PortToSlot(0, 3), PortToSlot(0, 4, 2), PortToSlot(0, 4, 6),
                                       PortToSlot(1, 3)}),
              List(table));
}

// Additions arrive out of order on purpose: the connection with source type 1 comes first and must
// end up last, and channel 2 must sort before channel 5 on equal endpoints.
TEST(CMIDIRoutingTableTest, StaysSortedAndRemovesByPattern)
{
    CMIDIRoutingTable table;
    table.AddConnection(Connection(1, 4, 0, 2));
    table.AddConnection(PortToSlot(2, 3, 9));
    table.AddConnection(PortToSlot(0, 3, 5));
    table.AddConnection(PortToSlot(1, 3, 0));
    table.AddConnection(PortToSlot(0, 1, 0));
    table.AddConnection(PortToSlot(0, 3, 2));
    const std::vector<Connection> sorted = {PortToSlot(0, 1), PortToSlot(0, 3, 2), PortToSlot(0, 3, 5),
                                            PortToSlot(1, 3), PortToSlot(2, 3, 9), Connection(1, 4, 0, 2)};
    EXPECT_EQ(sorted, List(table));

    // In a pattern, -1 as an index matches any index and channel 0 matches any channel. The first
    // hit is therefore port 0 on channel 2, although the pattern itself says channel 0. The same
    // values would be refused by AddConnection.
    const Connection pattern(0, -1, 1, 3, 0);
    auto found = CMIDIRoutingTable::FindConnection(table.begin(), table.end(), pattern);
    ASSERT_NE(table.end(), found);
    EXPECT_EQ(PortToSlot(0, 3, 2), *found);
    // The search resumes one past the last hit; starting at the hit itself could return it again.
    // Asking for channel 9 skips port 0 on channel 5 and port 1 on channel 0.
    found = CMIDIRoutingTable::FindConnection(std::next(found), table.end(), Connection(0, -1, 1, 3, 9));
    EXPECT_EQ(PortToSlot(2, 3, 9), *found);

    // A nonzero channel narrows the removal to that channel, so just one of the six goes.
    EXPECT_TRUE(table.RemoveConnections(Connection(0, -1, 1, 3, 5)));
    EXPECT_EQ(5, table.GetCount());
    // A channel pattern does not match a channel-0 connection.
    EXPECT_FALSE(table.RemoveConnections(Connection(0, 1, 1, 1, 4)));
    // Removes every remaining connection into slot 3, on channels 2, 0 and 9, which takes the
    // table from five to two.
    EXPECT_TRUE(table.RemoveConnections(pattern));
    EXPECT_EQ((std::vector<Connection>{PortToSlot(0, 1), Connection(1, 4, 0, 2)}), List(table));
}

// Pins the stored key names and layout, which saved data depends on: an object "connections"
// holding "cCount" and the items "c0", "c1" and so on. Reading goes through a separate Reader
// first, because a round trip alone would still pass if writer and reader changed together.
TEST(CMIDIRoutingTableTest, SerializedForm)
{
    CMIDIRoutingTable table;
    table.AddConnection(PortToSlot(0, 3, 5));
    table.AddConnection(Connection(1, 3, 0, 17));
    CMemDataObject data;
    EXPECT_TRUE(table.Serialize(data));

    struct Reader : Serialization::IDeSerialize {
        bool DeSerialize(const Serialization::IReadDataStream& stream) override
        {
            (void)stream.ReadInt("cCount", count);
            struct Item : Serialization::IDeSerialize {
                bool DeSerialize(const Serialization::IReadDataStream& s) override
                {
                    const char* keys[] = {"sourceType", "sourceIndex", "destinationType", "destinationIndex", "channel"};
                    for (const char* key : keys) {
                        // The start value of -100 stays in place if a key is missing, so a missing
                        // key shows up in the compared values instead of passing as a plausible 0.
                        std::int32_t v = -100;
                        (void)s.ReadInt(key, v);
                        values.push_back(v);
                    }
                    return true;
                }
                std::vector<int> values;
            } c0, c1, c2;
            (void)stream.ReadObject("c0", c0);
            (void)stream.ReadObject("c1", c1);
            // Asking for one item past the count checks that no extra item was written.
            hasThird = stream.ReadObject("c2", c2);
            values = c0.values;
            values.insert(values.end(), c1.values.begin(), c1.values.end());
            return true;
        }
        std::int32_t count = -1;
        bool hasThird = false;
        std::vector<int> values;
    } reader;
    ASSERT_TRUE(data.ReadObject("connections", reader));
    EXPECT_EQ(2, reader.count);
    EXPECT_FALSE(reader.hasThird);
    // Five values per item in key order. The 17 is a destination index, where it is allowed, and
    // the 0 after it is the default channel.
    EXPECT_EQ((std::vector<int>{0, 0, 1, 3, 5, 1, 3, 0, 17, 0}), reader.values);

    CMIDIRoutingTable back;
    EXPECT_TRUE(back.DeSerialize(data));
    EXPECT_TRUE(back.Equals(table));
    EXPECT_TRUE(table.Equals(back));
}

TEST(CMIDIRoutingTableTest, ReadingEmptyOrBrokenStreams)
{
    CMIDIRoutingTable full;
    full.AddConnection(PortToSlot(0, 1));
    full.AddConnection(PortToSlot(0, 2));
    full.AddConnection(PortToSlot(0, 3));

    // An empty table still writes something that can be told from no data: reading it succeeds and
    // clears the three connections, while the bare CMemDataObject at the end of this test is
    // refused.
    CMemDataObject empty;
    EXPECT_TRUE(CMIDIRoutingTable().Serialize(empty));
    CMIDIRoutingTable reread(full);
    EXPECT_TRUE(reread.DeSerialize(empty));
    EXPECT_EQ(0, reread.GetCount());

    // "connections" without "cCount" on a complete stream: fails, the table stays.
    struct NoCount : Serialization::ISerialize {
        bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteInt("x", 1); }
    };
    CMemDataObject broken;
    EXPECT_TRUE(broken.WriteObject("connections", NoCount()));
    CMIDIRoutingTable kept(full);
    EXPECT_FALSE(kept.DeSerialize(broken));
    EXPECT_TRUE(kept.Equals(full));
    EXPECT_FALSE(kept.DeSerialize(CMemDataObject()));
}

// Loading applies the add rules with one difference: between a channel-0 connection and a channel
// connection on the same endpoints, channel 0 wins even if the other comes later.
TEST(CMIDIRoutingTableTest, LoadedTableIsNormalised)
{
    // A preset written by hand: duplicates, negative fields, a channel out of range, and a
    // pair with both a channel-0 and a channel connection.
    struct Preset : Serialization::ISerialize {
        bool Serialize(Serialization::IWriteDataStream& stream) const override
        {
            // Columns are source type, source index, destination type, destination index and
            // channel. Of the eight rows three remain: the second and third merge, the fourth and
            // fifth are dropped for -1 and 99, the sixth loses to the channel-0 first row, and the
            // last two merge.
            const int rows[][5] = {{0, 2, 1, 3, 0},  {0, 0, 1, 3, 0}, {0, 0, 1, 3, 0}, {-1, 0, 1, 3, 0},
                                   {0, 0, 1, 4, 99}, {0, 2, 1, 3, 6}, {1, 3, 0, 5, 0}, {1, 3, 0, 5, 0}};
            const int count = sizeof rows / sizeof rows[0];
            (void)stream.WriteInt("cCount", count);
            for (int i = 0; i < count; ++i) {
                struct Item : Serialization::ISerialize {
                    const int* row;
                    bool Serialize(Serialization::IWriteDataStream& s) const override
                    {
                        (void)s.WriteInt("sourceType", row[0]);
                        (void)s.WriteInt("sourceIndex", row[1]);
                        (void)s.WriteInt("destinationType", row[2]);
                        (void)s.WriteInt("destinationIndex", row[3]);
                        return s.WriteInt("channel", row[4]);
                    }
                } item;
                // The item only borrows the row, so the pointer must be set before WriteObject
                // calls back into Serialize.
                item.row = rows[i];
                (void)stream.WriteObject((std::string("c") += std::to_string(i)).c_str(), item);
            }
            return true;
        }
    };
    CMemDataObject data;
    EXPECT_TRUE(data.WriteObject("connections", Preset()));
    CMIDIRoutingTable table;
    EXPECT_TRUE(table.DeSerialize(data));
    EXPECT_EQ((std::vector<Connection>{PortToSlot(0, 3), PortToSlot(2, 3), Connection(1, 3, 0, 5)}), List(table));
}

TEST(CMIDIRoutingTableTest, DynamicValueFaces)
{
    CMIDIRoutingTable table;
    table.AddConnection(PortToSlot(0, 1));
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(table.Clone());
    EXPECT_TRUE(clone->Equals(table));
    EXPECT_STREQ("{8AEA2701-2745-4DF5-A676-A38410DC2723}", clone->GetTypeId());
    EXPECT_EQ(static_cast<const void*>(&table), table.QueryInterfaceConst(CMIDIRoutingTable::ClassId));
    // The identifier refused here is the one CreateObject accepts below as its second argument;
    // QueryInterface on the table does not answer to it.
    EXPECT_EQ(nullptr, table.QueryInterface("{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}"));
    EXPECT_EQ(nullptr, table.QueryInterface(nullptr));

    CMIDIRoutingTable other;
    // Equality fails on a different count, then on the same count with another slot, then against
    // another kind of value.
    EXPECT_FALSE(other.Equals(table));
    other.AddConnection(PortToSlot(0, 2));
    EXPECT_FALSE(other.Equals(table));
    EXPECT_FALSE(table.Equals(DataModel::Objects::CEmptyDynamicPropertyValue()));

    EXPECT_TRUE(CMIDIRoutingTable::Registered);
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> created(static_cast<DataModel::Objects::IDynamicPropertyValue*>(
        Runtime::CreateObject("{8AEA2701-2745-4DF5-A676-A38410DC2723}", "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}")));
    ASSERT_NE(nullptr, created);
    EXPECT_TRUE(created->Equals(CMIDIRoutingTable()));
    // Only the letter case of the second identifier differs from the successful call, so
    // identifiers are compared case-sensitively.
    EXPECT_EQ(nullptr, Runtime::CreateObject("{8AEA2701-2745-4DF5-A676-A38410DC2723}", "{ded55871-a4c3-4ccf-856e-9ebfb0637fd9}"));
}

} // namespace
} // namespace Vesk::Audio::MIDI
