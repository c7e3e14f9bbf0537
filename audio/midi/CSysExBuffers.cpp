/*
 * Carves one block into equal rooms, one per buffer, and moves a buffer to the heap when its room
 * is full.
 */
#include "audio/midi/CSysExBuffers.h"

#include <utility>

namespace Vesk::Audio::MIDI {

void CSysExBuffers::CBuffer::MoveToHeap()
{
    // A nonzero capacity marks a buffer as already moved. With a room of 8, the ninth byte
    // reserves 16 and copies the first 8.
    if (m_heap.capacity() != 0)
        return;
    m_heap.reserve(m_roomSize > 0 ? 2 * m_roomSize : 16);
    m_heap.assign(m_room, m_room + m_size);
}

CSysExBuffers::CSysExBuffers(int count, std::size_t room) : m_room(room)
{
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    // Default-initialised: the block's pages stay untouched until a message is written.
    m_block.reset(new std::uint8_t[n * room]);
    m_buffers.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        m_buffers[i].m_room = m_block.get() + i * room;
        m_buffers[i].m_roomSize = room;
    }
}

void CSysExBuffers::Add()
{
    CBuffer& buffer = m_buffers.emplace_back();
    buffer.m_heap.reserve(m_room > 0 ? m_room : 16);
}

void CSysExBuffers::Swap(int a, int b)
{
    // Only pointers and sizes change places; the message bytes stay put.
    std::swap(m_buffers[static_cast<std::size_t>(a)], m_buffers[static_cast<std::size_t>(b)]);
}

} // namespace Vesk::Audio::MIDI
