#include "audio/dsp/core/ZeroedPages.h"

#include <sys/mman.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace Vesk::Audio::DSP;

namespace {

struct SBlock {
    unsigned char* data = nullptr;
    size_t bytes = 0;
};

SBlock Map(size_t asked)
{
    SBlock block{nullptr, asked};
    block.data = static_cast<unsigned char*>(MapZeroedPages(block.bytes));
    return block;
}

int ResidentPages(const SBlock& block)
{
    std::vector<unsigned char> pages(block.bytes / GetPageBytes());
    if (mincore(block.data, block.bytes, pages.data()) != 0)
        return -1;
    return static_cast<int>(std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return (p & 1) != 0; }));
}

bool ReadsZero(const SBlock& block)
{
    return std::all_of(block.data, block.data + block.bytes, [](unsigned char b) { return b == 0; });
}

} // namespace

// A block given back and asked for again, of a size kept for reuse or of one mapped alone, comes
// back unwritten: zero, and none of its pages resident.
TEST(ZeroedPagesTest, ABlockGivenBackComesBackZeroAndNotResident)
{
    const size_t page = GetPageBytes();
    for (const size_t asked : {size_t{1}, page, 3 * page + 1, 16 * page, 17 * page}) {
        for (int round = 0; round < 3; ++round) {
            const SBlock block = Map(asked);
            ASSERT_NE(block.data, nullptr) << asked;
            ASSERT_EQ(block.bytes, (asked + page - 1) / page * page) << asked;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block.data) % page, 0u) << asked;
            EXPECT_EQ(ResidentPages(block), 0) << asked << " round " << round;
            EXPECT_TRUE(ReadsZero(block)) << asked << " round " << round;
            std::fill(block.data, block.data + block.bytes, static_cast<unsigned char>(0xA5));
            UnmapZeroedPages(block.data, block.bytes);
        }
    }
}

// Hundreds of blocks of mixed sizes held at once (more than one reserve of address space holds),
// some given back and asked for again in other sizes: no block reaches into another.
TEST(ZeroedPagesTest, BlocksHeldAtOnceNeverShareAByte)
{
    const size_t page = GetPageBytes();
    const size_t sizes[] = {page, 2 * page, 5 * page, 16 * page, 40 * page};
    std::vector<SBlock> blocks;
    const auto take = [&](size_t k) {
        blocks.push_back(Map(sizes[k % std::size(sizes)]));
        ASSERT_NE(blocks.back().data, nullptr);
    };
    for (size_t k = 0; k < 300; ++k)
        take(k);
    for (size_t k = 0; k < blocks.size(); k += 2) {
        UnmapZeroedPages(blocks[k].data, blocks[k].bytes);
        blocks[k] = Map(sizes[(k + 1) % std::size(sizes)]);
        ASSERT_NE(blocks[k].data, nullptr);
    }
    for (size_t k = 0; k < blocks.size(); ++k)
        std::fill(blocks[k].data, blocks[k].data + blocks[k].bytes, static_cast<unsigned char>(k % 251 + 1));
    for (size_t k = 0; k < blocks.size(); ++k) {
        const auto tag = static_cast<unsigned char>(k % 251 + 1);
        EXPECT_TRUE(std::all_of(blocks[k].data, blocks[k].data + blocks[k].bytes, [tag](unsigned char b) { return b == tag; }))
            << "block " << k;
        UnmapZeroedPages(blocks[k].data, blocks[k].bytes);
    }
}
