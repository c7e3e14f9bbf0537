/*
 * Keeps both texts in one block of two slots, each kRoom characters plus a terminator. MakeRoom
 * allocates the block once and publishes its address; SetAt then writes into a slot in place, and
 * GetAt answers the empty text until the address is there.
 */
#include "audio/dsp/filters/CRecorderOutputTexts.h"

#include <cstring>

#include "framework/core/core/CCharString.h"
#include "framework/core/core/VeskAssert.h"

namespace Vesk::Audio::DSP::Filters {

CRecorderOutputTexts::CRecorderOutputTexts(const CRecorderOutputTexts& other)
    : Containers::IConstCount(), Containers::IConstValueVector<const char*>(), Containers::IValueVector<const char*>()
{
    if (!other.HasRoom())
        return;
    MakeRoom();
    for (int i = 0; i < kCount; ++i)
        SetAt(i, other.GetAt(i));
}

const char* CRecorderOutputTexts::GetAt(int index) const
{
    char* room = m_room.load(std::memory_order_acquire);
    return room != nullptr ? TextAt(room, index) : "";
}

void CRecorderOutputTexts::SetAt(int index, const char* text)
{
    const char* source = Core::TextOrEmpty(text);
    char* room = m_room.load(std::memory_order_relaxed);
    VESK_ASSERT(room != nullptr || *source == '\0');
    if (room == nullptr)
        return;
    char* target = TextAt(room, index);
    if (source == target)
        return;
    // A source of 3000 characters counts as 2048 here, so the terminator lands at most on the
    // slot's last byte.
    const std::size_t length = strnlen(source, kRoom);
    std::memmove(target, source, length);
    target[length] = '\0';
}

bool CRecorderOutputTexts::Holds(int index, const char* text) const
{
    const char* source = Core::TextOrEmpty(text);
    const char* value = GetAt(index);
    // The source is measured with the same cut as in SetAt; otherwise an overlong text would never
    // match its stored form.
    const std::size_t length = strnlen(source, kRoom);
    return std::strlen(value) == length && std::strncmp(value, source, length) == 0;
}

void CRecorderOutputTexts::MakeRoom()
{
    if (m_block)
        return;
    // make_unique zeroes the block, so both texts read as empty as soon as the address is
    // published.
    m_block = std::make_unique<char[]>(static_cast<std::size_t>(kCount) * (kRoom + 1));
    m_room.store(m_block.get(), std::memory_order_release);
}

} // namespace Vesk::Audio::DSP::Filters
