/*
 * Hands out slots one after another from an open block and counts the holds on it. A header before
 * each object leads Give back to the block, and whichever hold goes last frees it, be it an
 * object's or the room's own.
 */
#include "framework/graphics/CImageCopyRoom.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VESK_POISON_SLOT(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VESK_UNPOISON_SLOT(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define VESK_POISON_SLOT(address, size) ((void)(address), (void)(size))
#define VESK_UNPOISON_SLOT(address, size) ((void)(address), (void)(size))
#endif

namespace Vesk::Graphics {

namespace {

constexpr std::size_t kAlign = 16;

constexpr std::size_t Aligned(std::size_t size)
{
    // Rounds up to a multiple of 16: 20 becomes 32, and 32 stays 32.
    return (size + kAlign - 1) & ~(kAlign - 1);
}

} // namespace

CImageCopyRoom::~CImageCopyRoom()
{
    Close();
}

void CImageCopyRoom::Close() noexcept
{
    if (m_open != nullptr)
        Release(m_open);
    m_open = nullptr;
}

void* CImageCopyRoom::Take(std::size_t size)
{
    const std::size_t slot = sizeof(SSlotHeader) + Aligned(size);
    constexpr std::size_t kRoom = kBlockBytes - sizeof(SBlock);
    if (slot > kRoom)
        return TakeAlone(size);
    // Close drops only the room's own hold, so a full block lives on until its objects are given
    // back.
    if (m_open != nullptr && m_open->used + slot > kRoom)
        Close();
    if (m_open == nullptr) {
        m_open = new (::operator new(kBlockBytes)) SBlock;
        VESK_POISON_SLOT(reinterpret_cast<std::byte*>(m_open) + sizeof(SBlock), kRoom);
    }
    std::byte* at = reinterpret_cast<std::byte*>(m_open) + sizeof(SBlock) + m_open->used;
    VESK_UNPOISON_SLOT(at, slot);
    m_open->used += static_cast<std::uint32_t>(slot);
    // Relaxed order is enough: the room's hold keeps the count above zero while the block is open.
    m_open->holds.fetch_add(1, std::memory_order_relaxed);
    new (at) SSlotHeader{m_open, slot};
    return at + sizeof(SSlotHeader);
}

void* CImageCopyRoom::TakeAlone(std::size_t size)
{
    auto* at = static_cast<std::byte*>(::operator new(sizeof(SSlotHeader) + size));
    // The null block tells Give to free this allocation directly.
    new (at) SSlotHeader{};
    return at + sizeof(SSlotHeader);
}

void CImageCopyRoom::Give(void* object) noexcept
{
    if (object == nullptr)
        return;
    auto* header = reinterpret_cast<SSlotHeader*>(static_cast<std::byte*>(object) - sizeof(SSlotHeader));
    // Read before the slot is poisoned, since the header lies inside the poisoned bytes.
    SBlock* const block = header->block;
    if (block == nullptr) {
        ::operator delete(header);
        return;
    }
    // The slot is not handed out again: a block is filled once.
    VESK_POISON_SLOT(header, header->bytes);
    Release(block);
}

void CImageCopyRoom::Release(SBlock* block) noexcept
{
    // Acquire-release order makes the other threads' last writes to their objects visible to the
    // thread that frees the block.
    if (block->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~SBlock();
        ::operator delete(block);
    }
}

} // namespace Vesk::Graphics
