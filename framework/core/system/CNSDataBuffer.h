#pragma once
// The bytes of one clipboard format, held as long as the buffer lives.
#include <cstdint>
#include <vector>

#include "framework/core/core/IConstBuffer.h"

namespace Vesk::System {

class CNSDataBuffer : public Core::IConstBuffer {
public:
    explicit CNSDataBuffer(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    const void* GetData() const override { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    int32_t GetSize() const override { return static_cast<int32_t>(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace Vesk::System
