#include "audio/plugin/midicontrol/CMIDIValueTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace Vesk::Audio::Plugin {
namespace {

// Every slot of the table reads what the values say, -1 where nothing was set.
void ExpectSlots(const CMIDIValueTable& table, const std::vector<int>& values)
{
    ASSERT_EQ(values.size(), table.GetCount());
    for (std::size_t slot = 0; slot < values.size(); ++slot)
        EXPECT_EQ(values[slot], table.Get(slot)) << "slot " << slot;
}

TEST(CMIDIValueTable, SlotsReadWhatWasSetAndMinusOneOtherwise)
{
    // Several pages' worth, so slots on different pages and the table's ends are covered.
    constexpr std::size_t kCount = 5000;
    CMIDIValueTable table(kCount);
    std::vector<int> expected(kCount, -1);
    ExpectSlots(table, expected);

    struct {
        std::size_t slot;
        int value;
    } const kWrites[] = {{0, 0}, {1, 127}, {2100, 16383}, {kCount - 1, 1}, {7, 5}, {7, -1}};
    for (const auto& write : kWrites) {
        table.Set(write.slot, write.value);
        expected[write.slot] = write.value;
    }
    ExpectSlots(table, expected);

    table.Forget();
    ExpectSlots(table, std::vector<int>(kCount, -1));

    // After a forget, writes in a narrower span are forgotten again too.
    table.Set(3000, 0);
    table.Set(2999, 64);
    EXPECT_EQ(0, table.Get(3000));
    EXPECT_EQ(64, table.Get(2999));
    table.Forget();
    ExpectSlots(table, std::vector<int>(kCount, -1));
}

TEST(CMIDIValueTable, AnEmptyTableForgetsWithoutWriting)
{
    CMIDIValueTable table(0);
    EXPECT_EQ(0u, table.GetCount());
    table.Forget();
}

} // namespace
} // namespace Vesk::Audio::Plugin
