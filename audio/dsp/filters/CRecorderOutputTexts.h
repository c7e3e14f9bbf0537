#pragma once

#include <atomic>
#include <memory>

#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::DSP::Filters {

// A recorder's two output texts as its owners read them. Their room is made only when a text is
// first to be held (most recorders never record, and never need it): the worker makes it, under
// the recorder's results lock, before it sets a text; the audio thread copies the texts into it
// under the same lock, cut short at kRoom characters. Until the room is made both texts are the
// empty text. The room never moves and lives as long as the object, so a pointer an owner took
// stays good; the owners read the room's address without the lock, hence its atomic.
class CRecorderOutputTexts final : public Containers::IValueVector<const char*> {
public:
    static constexpr int kCount = 2;
    static constexpr int kRoom = 2048;

    CRecorderOutputTexts() = default;
    // Set-up only (not while processing): a copy of a held text has a room of its own.
    CRecorderOutputTexts(const CRecorderOutputTexts& other);
    CRecorderOutputTexts& operator=(const CRecorderOutputTexts&) = delete;
    ~CRecorderOutputTexts() override = default;

    int GetCount() const override { return kCount; }
    // Any thread.
    const char* GetAt(int index) const override;
    // Audio thread: no allocation, no lock (the caller holds the results lock). Without a room
    // only the empty text can be held.
    void SetAt(int index, const char* text) override;
    // The count is fixed.
    void SetCount(int) override {}
    // Whether the text at index already is what SetAt(index, text) would make it.
    [[nodiscard]] bool Holds(int index, const char* text) const;
    // Off the audio thread, under the results lock: makes the room unless it is made.
    void MakeRoom();
    [[nodiscard]] bool HasRoom() const { return m_room.load(std::memory_order_acquire) != nullptr; }

private:
    char* TextAt(char* room, int index) const { return room + static_cast<std::size_t>(index) * (kRoom + 1); }

    std::unique_ptr<char[]> m_block;
    std::atomic<char*> m_room{nullptr};
};

} // namespace Vesk::Audio::DSP::Filters
