#include "framework/core/datamodel/CRecordText.h"

#include <cstring>

namespace Vesk::DataModel {

const char* CRecordText::Get() const
{
    switch (Kind()) {
    case kInline: return m_room;
    case kHeap: {
        const char* block = nullptr;
        std::memcpy(&block, m_room, sizeof block);
        return block;
    }
    default: return nullptr;
    }
}

void CRecordText::Assign(const char* text)
{
    if (text == Get())
        return;
    if (text == nullptr) {
        Release();
        return;
    }
    const std::size_t length = std::strlen(text);
    if (length <= static_cast<std::size_t>(kInlineLength)) {
        // Through a copy: text may lie in the room it is written to, or in the block released.
        char copy[kInlineLength + 1];
        std::memcpy(copy, text, length + 1);
        Release();
        std::memcpy(m_room, copy, length + 1);
        m_room[kKindByte] = kInline;
        return;
    }
    char* block = new char[length + 1];
    std::memcpy(block, text, length + 1);
    Release();
    std::memcpy(m_room, &block, sizeof block);
    m_room[kKindByte] = kHeap;
}

void CRecordText::Release()
{
    if (Kind() == kHeap)
        delete[] Get();
    m_room[kKindByte] = kNone;
}

} // namespace Vesk::DataModel
