/*
 * Implements a byte stream over a vector with a single position shared by reading and writing.
 * Each successful read or write moves the position by the bytes transferred; failed calls leave it
 * where it was. Seeking may go past the end, and the stream grows only when something is written
 * there.
 */
#include "audio/pluginhost/vst3/CVST3MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;

CVST3MemoryStream::CVST3MemoryStream(const void* data, std::size_t size)
    : m_data(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size)
{
}

tresult CVST3MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    // Cleared before the checks, so a refused call still reports 0 bytes.
    if (numBytesRead != nullptr)
        *numBytesRead = 0;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    // The position may lie past the end after a seek; the test keeps the unsigned subtraction from
    // wrapping. Reading there succeeds with 0 bytes.
    const std::size_t available = m_position < m_data.size() ? m_data.size() - m_position : 0;
    const std::size_t count = std::min<std::size_t>(available, static_cast<std::size_t>(numBytes));
    if (count > 0)
        std::memcpy(buffer, m_data.data() + m_position, count);
    m_position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = static_cast<int32>(count);
    return kResultOk;
}

tresult CVST3MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten != nullptr)
        *numBytesWritten = 0;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    const std::size_t count = static_cast<std::size_t>(numBytes);
    // Testing the position first keeps the subtraction from wrapping, and no sum is formed that
    // could overflow.
    if (m_position > kMaxSize || count > kMaxSize - m_position)
        return kOutOfMemory;
    // Bytes between the old end and the position become zero: with 10 bytes stored and the
    // position at 16, writing 4 gives 20 bytes, of which 10 to 15 are zero.
    if (m_position + count > m_data.size())
        m_data.resize(m_position + count);
    if (count > 0)
        std::memcpy(m_data.data() + m_position, buffer, count);
    m_position += count;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult CVST3MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = static_cast<int64>(m_position);
    else if (mode == kIBSeekEnd)
        base = static_cast<int64>(m_data.size());
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    // With 100 bytes stored, -4 from the end gives 96.
    const int64 target = base + pos;
    if (target < 0 || target > static_cast<int64>(kMaxSize))
        return kInvalidArgument;
    m_position = static_cast<std::size_t>(target);
    if (result != nullptr)
        *result = target;
    return kResultOk;
}

tresult CVST3MemoryStream::tell(int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = static_cast<int64>(m_position);
    return kResultOk;
}

} // namespace Vesk::Audio::VST3Host
