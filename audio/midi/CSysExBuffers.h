#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vesk::Audio::MIDI {

// Reusable byte buffers for System Exclusive messages that a MIDI target assembles on the thread
// that processes. Their first room is one block made up front and left unwritten, so it costs no
// resident memory until messages arrive (most instances never see one); a message longer than
// its buffer's room moves that buffer to the heap, which keeps the larger room from then on.
// Owned by the thread that processes; building and Add belong to set-up or to the rare case the
// caller documents.
class CSysExBuffers {
public:
    class CBuffer {
    public:
        // Audio thread: no allocation unless the message outgrows the room.
        void Append(std::uint8_t byte)
        {
            if (m_heap.capacity() == 0 && m_size < m_roomSize) {
                m_room[m_size++] = byte;
                return;
            }
            MoveToHeap();
            m_heap.push_back(byte);
            ++m_size;
        }
        // Audio thread: no allocation, the room is kept.
        void Clear()
        {
            m_size = 0;
            m_heap.clear();
        }
        std::size_t GetSize() const { return m_size; }
        std::uint8_t* GetData() { return m_heap.capacity() != 0 ? m_heap.data() : m_room; }

    private:
        friend class CSysExBuffers;
        void MoveToHeap();

        std::uint8_t* m_room = nullptr;
        std::size_t m_roomSize = 0;
        std::size_t m_size = 0;
        std::vector<std::uint8_t> m_heap;
    };

    // count buffers of room bytes each.
    CSysExBuffers(int count, std::size_t room);
    CSysExBuffers(const CSysExBuffers&) = delete;
    CSysExBuffers& operator=(const CSysExBuffers&) = delete;

    int GetCount() const { return static_cast<int>(m_buffers.size()); }
    CBuffer& operator[](int index) { return m_buffers[static_cast<std::size_t>(index)]; }
    // One more buffer, its room on the heap (allocates).
    void Add();
    // Audio thread: no allocation.
    void Swap(int a, int b);

private:
    std::unique_ptr<std::uint8_t[]> m_block;
    std::size_t m_room;
    std::vector<CBuffer> m_buffers;
};

} // namespace Vesk::Audio::MIDI
