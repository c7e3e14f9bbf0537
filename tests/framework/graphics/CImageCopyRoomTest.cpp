#include "framework/graphics/CImageCopyRoom.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace Vesk::Graphics;

namespace {

struct SPlaced {
    unsigned char* bytes;
    unsigned char pattern;
};

bool Holds(const SPlaced& placed, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (placed.bytes[i] != placed.pattern)
            return false;
    return true;
}

} // namespace

// Objects placed in a room keep their bytes, aligned as new aligns them, until each is given back:
// across a closing of the room, after the room is gone, in any order, the last on another thread. Sizes below a slot, a
// resource's and beyond a block's room (a heap block of its own).
TEST(ImageCopyRoom, PlacedObjectsKeepTheirBytesUntilEachIsGivenBack)
{
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{24}, std::size_t{104}, std::size_t{300}, CImageCopyRoom::kBlockBytes}) {
        SCOPED_TRACE(size);
        auto room = std::make_unique<CImageCopyRoom>();
        std::vector<SPlaced> placed;
        for (int i = 0; i < 40; ++i) {
            if (i == 17)
                room->Close();
            auto* bytes = static_cast<unsigned char*>(i % 5 == 4 ? CImageCopyRoom::TakeAlone(size) : room->Take(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % 16, 0U);
            placed.push_back({bytes, static_cast<unsigned char>(i + 1)});
            std::memset(bytes, placed.back().pattern, size);
        }
        room.reset();
        // Every other object first, then the rest backwards, each check over all still held.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < placed.size(); i += 2)
            order.push_back(i);
        for (std::size_t i = placed.size() - 1; i < placed.size(); i -= 2)
            order.push_back(i);
        std::vector<bool> given(placed.size(), false);
        for (std::size_t k = 0; k + 1 < order.size(); ++k) {
            CImageCopyRoom::Give(placed[order[k]].bytes);
            given[order[k]] = true;
            for (std::size_t i = 0; i < placed.size(); ++i)
                ASSERT_TRUE(given[i] || Holds(placed[i], size)) << "object " << i << " after " << k + 1 << " given back";
        }
        std::thread other([&] { CImageCopyRoom::Give(placed[order.back()].bytes); });
        other.join();
    }
    CImageCopyRoom::Give(nullptr);
}
