/*
 * Describes one PortMidi device and opens input and output sessions on it through the back end.
 * SetDevice has to come first: until it finds the device's information, both direction queries
 * answer false, and so both open methods return null. Each open method pairs the stream's clock
 * callback with the time provider it was given, and hands the same provider to the session.
 */
#include "audio/midi/CMIDIDevice.h"

#include <cmath>
#include <iterator>
#include <string>
#include <utf8.h>

#include "audio/midi/CMIDISession.h"
#include "audio/midi/CPortMidiBackEnd.h"

namespace Vesk::Audio::MIDIIO {

CMIDIDevice::CMIDIDevice(IPortMidiBackEnd* backEnd) : m_backEnd(backEnd != nullptr ? backEnd : &CPortMidiBackEnd::Get()) {}

void CMIDIDevice::SetDevice(int id)
{
    m_id = id;
    m_info = m_backEnd->GetDeviceInfo(id);
    m_name.SetString(m_info != nullptr && m_info->name != nullptr ? m_info->name : "");
    if (m_name.IsEmpty())
        return;
    // Device names come from drivers in whatever encoding; the rest of the system shows UTF-8.
    const char* begin = m_name.GetString();
    const char* end = begin + m_name.GetLength();
    // The search returns the end when the whole name is valid UTF-8, and then the name stays as it
    // is.
    if (utf8::find_invalid(begin, end) == end)
        return;
    std::string repaired;
    utf8::replace_invalid(begin, end, std::back_inserter(repaired), 0xFFFD);
    m_name.SetString(repaired.c_str());
}

const char* CMIDIDevice::GetName() const
{
    // Null means there is no such device; a device without a name gives an empty string.
    return m_info != nullptr ? m_name.GetString() : nullptr;
}

const char* CMIDIDevice::GetInterfaceName() const
{
    return m_info != nullptr ? m_info->interf : nullptr;
}

bool CMIDIDevice::IsInput() const
{
    return m_info != nullptr && m_info->input != 0;
}

bool CMIDIDevice::IsOutput() const
{
    return m_info != nullptr && m_info->output != 0;
}

IMIDIInputSession* CMIDIDevice::OpenInputSession(int bufferSize, System::ITimeProvider* timeProvider)
{
    if (!IsInput() || bufferSize < 0)
        return nullptr;
    PortMidiStream* stream = nullptr;
    // Without a provider the callback is null too, and PortMidi uses its own clock.
    const PmError error = m_backEnd->OpenInput(&stream, m_id, bufferSize,
                                               timeProvider != nullptr ? &CMIDISession::ProviderTime : nullptr, timeProvider);
    if (error != pmNoError || stream == nullptr)
        return nullptr;
    return new CMIDISession(*m_backEnd, stream, bufferSize, timeProvider);
}

IMIDIOutputSession* CMIDIDevice::OpenOutputSession(int bufferSize, System::ITimeProvider* timeProvider, double latencyMs)
{
    if (!IsOutput() || bufferSize < 0)
        return nullptr;
    // Halves away from zero; an out-of-range latency saturates.
    double rounded = std::round(latencyMs);
    // The negated test also catches NaN, which fails every comparison and would pass a plain
    // "rounded < 0.0".
    if (!(rounded >= 0.0))
        rounded = 0.0;
    // The limit is the largest int32_t; casting a larger double to that type is undefined. A
    // latency of 2.5 goes on as 3, and 1e12 as 2147483647.
    if (rounded > 2147483647.0)
        rounded = 2147483647.0;
    PortMidiStream* stream = nullptr;
    const PmError error =
        m_backEnd->OpenOutput(&stream, m_id, bufferSize, timeProvider != nullptr ? &CMIDISession::ProviderTime : nullptr,
                              timeProvider, static_cast<int32_t>(rounded));
    if (error != pmNoError || stream == nullptr)
        return nullptr;
    return new CMIDISession(*m_backEnd, stream, bufferSize, timeProvider);
}

} // namespace Vesk::Audio::MIDIIO
