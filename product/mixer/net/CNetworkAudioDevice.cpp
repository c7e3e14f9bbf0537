/*
 * Keeps the network link's settings and opens the sessions that run it. The setters drop
 * out-of-range values, and Serialize and DeSerialize move the settings through a stream under
 * fixed keys, where an incremental stream changes only what it holds. A call to the device's
 * OpenSession goes to the sub-system, which checks that the input really is this kind of device
 * and builds a CNetworkAudioSession around it. Sessions find their MIDI partners through two
 * atomic pointers on the device, so registering and clearing them takes no lock.
 */
#include "product/mixer/net/CNetworkAudioDevice.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "product/mixer/net/CNetworkAudioSession.h"
#include "product/mixer/net/CNetworkMIDISession.h"

namespace Vesk::Audio::IO {

namespace {

// Both port setters ignore a value that fails this test, so passing 0 or 65536 leaves the earlier
// port in place.
bool IsPort(int32_t port)
{
    return port >= 1 && port <= 65535;
}

const char* ChannelName(const char* prefix, int32_t channel)
{
    // Built once: the texts live as long as the process.
    static char names[2][CNetworkAudioDevice::kChannels][16];
    // The initialiser of a function-local static runs once, and other threads arriving meanwhile
    // wait for it, so no caller sees a half-written name. Names count from 1: channel 0 is "Input
    // 1" and channel 31 is "Output 32", which fits the 16 bytes with room to spare.
    static const bool built = [] {
        for (int c = 0; c < CNetworkAudioDevice::kChannels; ++c) {
            std::snprintf(names[0][c], sizeof names[0][c], "Input %d", c + 1);
            std::snprintf(names[1][c], sizeof names[1][c], "Output %d", c + 1);
        }
        return true;
    }();
    (void)built;
    if (channel < 0 || channel >= CNetworkAudioDevice::kChannels)
        return "None";
    // Only the first letter of prefix picks the table: 'I' gives the inputs, anything else the
    // outputs.
    return names[prefix[0] == 'I' ? 0 : 1][channel];
}

// Declared without a body on purpose of use: only the bool specialisation below exists, so a call
// with another type compiles but does not link.
template <class T>
bool ReadOr(const Serialization::IReadDataStream& stream, const char* key, T& value, const T& absent, bool& all);

template <>
bool ReadOr<bool>(const Serialization::IReadDataStream& stream, const char* key, bool& value, const bool& absent, bool& all)
{
    bool read = false;
    if (stream.ReadBool(key, read)) {
        value = read;
        return true;
    }
    all = false;
    // An incremental stream lists changes only, so a missing key keeps the current value; in a
    // full stream it means the default.
    if (!stream.IsIncremental())
        value = absent;
    return false;
}

bool ReadText(const Serialization::IReadDataStream& stream, const char* key, std::string& value, const std::string& absent,
              bool& all)
{
    // The stream hands over an array that must be released here with delete[]. A null text that
    // was read counts as an empty string, not as a missing key.
    char* text = nullptr;
    if (stream.ReadString(key, text)) {
        value = text != nullptr ? text : "";
        delete[] text;
        return true;
    }
    all = false;
    if (!stream.IsIncremental())
        value = absent;
    return false;
}

// An integer within [min, max]; outside values keep the current one.
void ReadInt(const Serialization::IReadDataStream& stream, const char* key, int32_t& value, int32_t absent, int32_t min,
             int32_t max, bool& all)
{
    int32_t read = 0;
    if (stream.ReadInt(key, read)) {
        // A stored value out of range is skipped without clearing all: a serverPort of 70000 keeps
        // the current port and the load can still succeed.
        if (read >= min && read <= max)
            value = read;
        return;
    }
    all = false;
    if (!stream.IsIncremental())
        value = absent;
}

} // namespace

CNetworkAudioDevice::CNetworkAudioDevice(IAudioSubSystem* subSystem) : m_subSystem(subSystem), m_displayName(DefaultDisplayName())
{
}

std::string CNetworkAudioDevice::DefaultDisplayName()
{
    char path[PATH_MAX] = {};
    // readlink adds no terminator, so the text is built from the returned length. On failure the
    // length is -1, the name stays empty and the result is just " Server".
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string name = length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // The size test comes first because size() - 4 would wrap around for shorter names. For
    // example "/opt/Foo.app" becomes "Foo.app", then "Foo", and the result is "Foo Server".
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".app") == 0)
        name.erase(name.size() - 4);
    return name + " Server";
}

const char* CNetworkAudioDevice::GetInputChannelName(int32_t channel) const
{
    return ChannelName("Input", channel);
}

const char* CNetworkAudioDevice::GetOutputChannelName(int32_t channel) const
{
    return ChannelName("Output", channel);
}

void CNetworkAudioDevice::ShowSettingsDialog(void* parent)
{
    if (m_dialog != nullptr)
        m_dialog->Run(*this, parent);
}

IAudioSession* CNetworkAudioDevice::OpenSession(int32_t bufferSize, int32_t inputChannels, int32_t outputChannels,
                                                double sampleRate)
{
    return m_subSystem->OpenSession(this, this, bufferSize, inputChannels, outputChannels, sampleRate);
}

void CNetworkAudioDevice::SetServerPort(int32_t port)
{
    if (IsPort(port))
        m_serverPort = port;
}

void CNetworkAudioDevice::SetClientPort(int32_t port)
{
    if (IsPort(port))
        m_clientPort = port;
}

void CNetworkAudioDevice::SetServerResamplingQuality(int32_t quality)
{
    if (quality >= 0 && quality <= 2)
        m_serverResamplingQuality = quality;
}

void CNetworkAudioDevice::SetClientAudioCompression(int32_t compression)
{
    if (compression >= 0)
        m_clientAudioCompression = compression;
}

// The exchange happens only if target is still registered, so a session that closes late cannot
// wipe out the registration of a newer one. On a mismatch the exchange overwrites just the local
// parameter.
void CNetworkAudioDevice::ClearMIDIInputTarget(MIDI::IMIDITarget* target)
{
    (void)m_midiInput.compare_exchange_strong(target, nullptr);
}

void CNetworkAudioDevice::ClearMIDIOutputSession(MIDIIO::CNetworkMIDISession* session)
{
    (void)m_midiOutput.compare_exchange_strong(session, nullptr);
}

bool CNetworkAudioDevice::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Each later write stands to the left of "&& ok", so it runs even after an earlier one failed;
    // the result still reports the failure.
    bool ok = stream.WriteString("displayName", m_displayName.c_str());
    ok = stream.WriteBool("localServer", m_localServer) && ok;
    ok = stream.WriteInt("serverPort", m_serverPort) && ok;
    ok = stream.WriteInt("serverResamplingQuality", m_serverResamplingQuality) && ok;
    ok = stream.WriteBool("serverUpnpEnabled", m_serverUpnpEnabled) && ok;
    ok = stream.WriteBool("clientEnabled", m_clientEnabled) && ok;
    ok = stream.WriteBool("localClient", m_localClient) && ok;
    ok = stream.WriteString("clientHostName", m_clientHostName.c_str()) && ok;
    ok = stream.WriteInt("clientPort", m_clientPort) && ok;
    ok = stream.WriteInt("clientAudioCompression", m_clientAudioCompression) && ok;
    return ok;
}

bool CNetworkAudioDevice::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Cleared by each missing key. A full stream with a gap therefore returns false, yet the
    // values it did hold, and defaults for the rest, have been applied by then.
    bool all = true;
    (void)ReadText(stream, "displayName", m_displayName, DefaultDisplayName(), all);
    (void)ReadOr(stream, "localServer", m_localServer, true, all);
    ReadInt(stream, "serverPort", m_serverPort, 8080, 1, 65535, all);
    ReadInt(stream, "serverResamplingQuality", m_serverResamplingQuality, 0, 0, 2, all);
    (void)ReadOr(stream, "serverUpnpEnabled", m_serverUpnpEnabled, false, all);
    (void)ReadOr(stream, "clientEnabled", m_clientEnabled, true, all);
    (void)ReadOr(stream, "localClient", m_localClient, true, all);
    (void)ReadText(stream, "clientHostName", m_clientHostName, "localhost", all);
    ReadInt(stream, "clientPort", m_clientPort, 8081, 1, 65535, all);
    ReadInt(stream, "clientAudioCompression", m_clientAudioCompression, 0, 0, INT32_MAX, all);
    return all || stream.IsIncremental();
}

// The device receives the pointer while this object is still under construction, which works
// because its constructor only stores it. m_device must stay declared before m_list, which is
// built from it.
CNetworkAudioSubSystem::CNetworkAudioSubSystem() : m_device(this) {}

CNetworkAudioSubSystem& CNetworkAudioSubSystem::GetInstance()
{
    static CNetworkAudioSubSystem instance;
    return instance;
}

bool CNetworkAudioSubSystem::IsSampleRateSupported(IAudioDevice* input, IAudioDevice* output, double)
{
    if (input == nullptr)
        return false;
    // A null output means input only. The rate plays no part, since the device accepts any.
    return input == output || output == nullptr || input->GetIndex() == output->GetIndex();
}

IAudioSession* CNetworkAudioSubSystem::OpenSession(IAudioDevice* input, IAudioDevice* output, int32_t bufferSize,
                                                   int32_t inputChannels, int32_t outputChannels, double sampleRate)
{
    // The cast yields null for a null input as well as for another kind of device, so both end
    // without a session. Without an output device the session gets 0 output channels, whatever was
    // asked for.
    auto* device = dynamic_cast<CNetworkAudioDevice*>(input);
    if (device == nullptr)
        return nullptr;
    return new CNetworkAudioSession(*device, bufferSize, inputChannels, output != nullptr ? outputChannels : 0, sampleRate);
}

MIDIIO::IMIDIDevice* CNetworkAudioSubSystem::CreateNetworkMIDIDevice(int index)
{
    return index == 0 ? new MIDIIO::CNetworkMIDIDevice(m_device) : nullptr;
}

} // namespace Vesk::Audio::IO
