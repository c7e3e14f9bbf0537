// The engine's keys in the audio/MIDI set-up file, in the order they are written.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;

namespace {

// Entry i is the text of mode i: WriteSetup indexes the array with the mode, and ModeOfText
// returns the index. The order has to follow the mode constants, and the texts are part of the
// file format.
const char* const kModeNames[] = {"None", "All", "List"};

// A channel map as a nested object: "itemCount", then "item0", "item1", ... Reading fills only
// the entries the map already has; a missing entry keeps its value.
class CChannelMapObject : public Serialization::ISerializable {
public:
    // Keeps a reference, so the map must outlive the object. Callers pass local copies of the
    // maps, which lets the stream work without the callback's lock.
    explicit CChannelMapObject(std::vector<int32_t>& map) : m_map(map) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        bool ok = stream.WriteInt("itemCount", static_cast<int32_t>(m_map.size()));
        // The write stands to the left of "&& ok", so the remaining items are still written after
        // one has failed.
        for (size_t i = 0; i < m_map.size(); ++i)
            ok = stream.WriteInt(("item" + std::to_string(i)).c_str(), m_map[i]) && ok;
        return ok;
    }
    // "itemCount" is not read, since the configuration sets the size of the map. With a map of 2,
    // a file holding item0 to item3 supplies just the first two. Missing items are no error, hence
    // the constant true.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        for (size_t i = 0; i < m_map.size(); ++i) {
            int32_t value = 0;
            if (stream.ReadInt(("item" + std::to_string(i)).c_str(), value))
                m_map[i] = value;
        }
        return true;
    }

private:
    std::vector<int32_t>& m_map;
};

// When the key is missing, the text of the caller is left as it was. A key that is present with a
// null string gives an empty text.
bool ReadText(const Serialization::IReadDataStream& stream, const char* key, std::string& text)
{
    char* read = nullptr;
    if (!stream.ReadString(key, read))
        return false;
    text = read != nullptr ? read : "";
    // ReadString hands over an array that the caller has to free.
    delete[] read;
    return true;
}

// The match is exact, including case; -1 stands for a text that names no mode.
int ModeOfText(const std::string& text)
{
    for (int mode = 0; mode < 3; ++mode)
        if (text == kModeNames[mode])
            return mode;
    return -1;
}

// Whether name (";" replaced by "_") is one whole ";"-separated item of the list.
bool ListHolds(const std::string& list, const char* deviceName)
{
    std::string name = deviceName != nullptr ? deviceName : "";
    std::replace(name.begin(), name.end(), ';', '_');
    size_t start = 0;
    // In "Keys;Pad_1" the items are compared at 0 to 4 and 5 to 10. The last item ends at the
    // length of the list, so start becomes 11 and the loop ends. "Key" does not match, as the
    // whole item is compared.
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        if (list.compare(start, end - start, name) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

// Returns whether every write succeeded. Each call stands to the left of "&& ok", so a failed key
// does not keep the later ones from being written.
bool CAudioMIDIEngine::WriteSetup(Serialization::IWriteDataStream& stream)
{
    Audio::IO::IAudioDevice* input = GetSelectedInputDevice();
    Audio::IO::IAudioDevice* output = GetSelectedOutputDevice();
    std::vector<int32_t> inputMap;
    std::vector<int32_t> outputMap;
    {
        // The maps are copied so that the callback's lock is not held while the stream writes.
        std::lock_guard guard(m_callback.GetLock());
        inputMap = m_callback.GetInputMap();
        outputMap = m_callback.GetOutputMap();
    }
    bool ok = stream.WriteInt("configIndex", m_configIndex);
    // The subsystem and the devices are stored by name; their indices are not written.
    ok = stream.WriteString("subSystemName", m_subSystemName.c_str()) && ok;
    ok = stream.WriteString("inputDeviceName", m_inputDeviceName.c_str()) && ok;
    ok = stream.WriteString("outputDeviceName", m_outputDeviceName.c_str()) && ok;
    if (input != nullptr && input->GetSettings() != nullptr)
        ok = stream.WriteObject("inputDeviceConfig", *input->GetSettings()) && ok;
    // One device used for both directions has its settings written once, under the input key.
    // ReadDevicesSetup makes the same test.
    if (output != nullptr && output != input && output->GetSettings() != nullptr)
        ok = stream.WriteObject("outputDeviceConfig", *output->GetSettings()) && ok;
    ok = stream.WriteObject("audioInputsMap", CChannelMapObject(inputMap)) && ok;
    ok = stream.WriteObject("audioOutputsMap", CChannelMapObject(outputMap)) && ok;
    ok = stream.WriteInt("bufferSize", m_bufferSize) && ok;
    ok = stream.WriteDouble("sampleRate", m_sampleRate) && ok;
    ok = stream.WriteDouble("tempo", m_sync.GetTempo()) && ok;
    ok = stream.WriteInt("timeSigTop", m_sync.GetTimeSigTop()) && ok;
    ok = stream.WriteInt("timeSigBottom", m_sync.GetTimeSigBottom()) && ok;
    ok = stream.WriteObject("tapTempoSetting", m_sync.GetTapTempoSetting()) && ok;
    ok = stream.WriteObject("playControlSetting", m_sync.GetPlayControlSetting()) && ok;
    ok = stream.WriteObject("recordControlSetting", m_sync.GetRecordControlSetting()) && ok;
    ok = stream.WriteObject("rewindControlSetting", m_sync.GetRewindControlSetting()) && ok;
    ok = stream.WriteBool("mtcSync", m_sync.IsMTCSync()) && ok;
    ok = stream.WriteBool("midiClockSync", m_sync.IsMIDIClockSync()) && ok;
    ok = stream.WriteBool("mtcSend", m_sync.IsMTCSend()) && ok;
    ok = stream.WriteBool("midiClockSend", m_sync.IsMIDIClockSend()) && ok;
    // The mode indexes the array unchecked; the mode setters keep it in range by ignoring other
    // values.
    ok = stream.WriteString("midiInputs", kModeNames[m_midiInputsMode]) && ok;
    // The list is written only in the list mode, the only one in which ReadMIDISetup looks for it.
    if (m_midiInputsMode == kMIDIList)
        ok = stream.WriteString("midiInputDevicesList", m_midiInputList.c_str()) && ok;
    ok = stream.WriteString("midiOutputs", kModeNames[m_midiOutputsMode]) && ok;
    if (m_midiOutputsMode == kMIDIList)
        ok = stream.WriteString("midiOutputDevicesList", m_midiOutputList.c_str()) && ok;
    return ok;
}

namespace {

// A key's value is out of range: the reason names it and its value.
bool Refuse(const char* key, double value, std::string& reason)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%g", value);
    reason = std::string("\"") + key + "\" is " + text;
    // The constant false lets ValidateSetup refuse with a single return statement. A buffer size
    // of 0 gives the reason: "bufferSize" is 0.
    return false;
}

} // namespace

// A missing key passes, because its range is tested only after a successful read. The engine
// itself is not changed, and on success the reason is emptied.
bool CAudioMIDIEngine::ValidateSetup(const Serialization::IReadDataStream& stream, std::string& reason)
{
    // Every value a file gives is checked before any is used: a rate sizes buffers, and a wild one
    // (1e9, 1e308, NaN) would allocate gigabytes, abort or run the engine at "nan Hz".
    int32_t frames = 0;
    if (stream.ReadInt("bufferSize", frames) && (frames < 1 || frames > kMaxBufferSize))
        return Refuse("bufferSize", frames, reason);
    double rate = 0.0;
    if (stream.ReadDouble("sampleRate", rate) && !IsValidSampleRate(rate))
        return Refuse("sampleRate", rate, reason);
    double tempo = 0.0;
    // The range is written as a negated "inside" so that NaN is refused: every comparison with NaN
    // is false, so a test for "below or above" would let it pass.
    if (stream.ReadDouble("tempo", tempo) && !(tempo > 0.0 && tempo <= kMaxTempo))
        return Refuse("tempo", tempo, reason);
    for (const char* key : {"timeSigTop", "timeSigBottom"}) {
        int32_t value = 0;
        if (stream.ReadInt(key, value) && (value < 1 || value > kMaxTimeSignature))
            return Refuse(key, value, reason);
    }
    reason.clear();
    return true;
}

// False can mean two things: the set-up was refused and nothing changed, or it was applied but
// lacked an expected key.
bool CAudioMIDIEngine::ReadSetup(const Serialization::IReadDataStream& stream)
{
    std::string reason;
    // Checked before CloseAudio, so a refused set-up leaves a running engine playing with its old
    // settings.
    if (!ValidateSetup(stream, reason))
        return false;
    const bool wasRunning = m_running;
    const bool wasOpen = m_session != nullptr;
    CloseAudio();
    // The devices part comes first because it applies the configuration, which resizes the maps;
    // ReadMapsSetup fills only entries that exist by then. The calls stand to the left of "&&
    // all", so each part is read even if an earlier one lacked a key.
    bool all = ReadDevicesSetup(stream);
    all = ReadMapsSetup(stream) && all;
    all = ReadTransportSetup(stream) && all;
    ReadSyncSetup(stream);
    ReadMIDISetup(stream, true);
    ReadMIDISetup(stream, false);
    // The parts change the members while the audio is closed, so all the new values take effect in
    // one reopening.
    if (wasOpen || wasRunning)
        OpenAudio(false);
    if (wasRunning)
        Start();
    // An incremental stream may carry only some of the keys, so missing ones are no failure there.
    return all || stream.IsIncremental();
}

bool CAudioMIDIEngine::ReadDevicesSetup(const Serialization::IReadDataStream& stream)
{
    int32_t configIndex = 0;
    const bool hasConfig = stream.ReadInt("configIndex", configIndex);
    if (hasConfig) {
        m_configIndex = configIndex;
        // ReadMapsSetup copies the maps afterwards and needs them in the size of the new
        // configuration.
        ResizeMaps(false);
    }
    std::string text;
    const bool hasSubSystem = ReadText(stream, "subSystemName", text);
    if (hasSubSystem)
        SetSubSystemName(text);
    const bool hasInput = ReadText(stream, "inputDeviceName", text);
    if (hasInput)
        SetInputDeviceName(text);
    const bool hasOutput = ReadText(stream, "outputDeviceName", text);
    if (hasOutput)
        SetOutputDeviceName(text);
    // Looked up after the names are applied, so the stored settings go to the newly chosen devices
    // and not to the previous ones.
    Audio::IO::IAudioDevice* input = GetSelectedInputDevice();
    Audio::IO::IAudioDevice* output = GetSelectedOutputDevice();
    // Device settings are optional: WriteSetup leaves them out for a device that has none, so the
    // result does not count.
    if (input != nullptr && input->GetSettings() != nullptr)
        (void)stream.ReadObject("inputDeviceConfig", *input->GetSettings());
    if (output != nullptr && output != input && output->GetSettings() != nullptr)
        (void)stream.ReadObject("outputDeviceConfig", *output->GetSettings());
    return hasConfig && hasSubSystem && hasInput && hasOutput;
}

// Works on copies: they are taken under the lock, filled from the stream without it, and stored
// under the lock again. If an object is missing, its copy still holds the present map, and storing
// it changes nothing.
bool CAudioMIDIEngine::ReadMapsSetup(const Serialization::IReadDataStream& stream)
{
    std::vector<int32_t> inputMap;
    std::vector<int32_t> outputMap;
    {
        std::lock_guard guard(m_callback.GetLock());
        inputMap = m_callback.GetInputMap();
        outputMap = m_callback.GetOutputMap();
    }
    CChannelMapObject inputObject(inputMap);
    CChannelMapObject outputObject(outputMap);
    const bool hasInputs = stream.ReadObject("audioInputsMap", inputObject);
    const bool hasOutputs = stream.ReadObject("audioOutputsMap", outputObject);
    std::lock_guard guard(m_callback.GetLock());
    // The lock was free while the stream was read, so the map may have been resized meanwhile. A
    // copy of another size is dropped, which keeps the map fitted to its configuration.
    if (inputMap.size() == m_callback.GetInputMap().size())
        m_callback.GetInputMap() = inputMap;
    if (outputMap.size() == m_callback.GetOutputMap().size())
        m_callback.GetOutputMap() = outputMap;
    return hasInputs && hasOutputs;
}

// Sets the members directly instead of calling SetBufferSize and SetSampleRate, which would each
// close and reopen the audio. ValidateSetup has already checked the ranges, so this must not be
// called without it.
bool CAudioMIDIEngine::ReadTransportSetup(const Serialization::IReadDataStream& stream)
{
    int32_t bufferSize = 0;
    const bool hasBufferSize = stream.ReadInt("bufferSize", bufferSize);
    if (hasBufferSize)
        m_bufferSize = bufferSize;
    double rate = 0.0;
    const bool hasRate = stream.ReadDouble("sampleRate", rate);
    if (hasRate) {
        m_sampleRate = rate;
        m_sync.SetSampleRate(rate);
    }
    double tempo = 0.0;
    const bool hasTempo = stream.ReadDouble("tempo", tempo);
    if (hasTempo)
        m_sync.SetTempo(tempo);
    int32_t value = 0;
    const bool hasTop = stream.ReadInt("timeSigTop", value);
    if (hasTop)
        m_sync.SetTimeSigTop(value);
    const bool hasBottom = stream.ReadInt("timeSigBottom", value);
    if (hasBottom)
        m_sync.SetTimeSigBottom(value);
    (void)stream.ReadObject("tapTempoSetting", m_sync.GetTapTempoSetting());
    (void)stream.ReadObject("playControlSetting", m_sync.GetPlayControlSetting());
    (void)stream.ReadObject("recordControlSetting", m_sync.GetRecordControlSetting());
    (void)stream.ReadObject("rewindControlSetting", m_sync.GetRewindControlSetting());
    // The tap tempo and the control settings are left out of the result, so a file without them
    // still counts as complete.
    return hasBufferSize && hasRate && hasTempo && hasTop && hasBottom;
}

// A missing flag keeps its present value and is not reported, so ReadSetup can still succeed
// without these keys.
void CAudioMIDIEngine::ReadSyncSetup(const Serialization::IReadDataStream& stream)
{
    bool flag = false;
    if (stream.ReadBool("mtcSync", flag))
        m_sync.SetMTCSync(flag);
    if (stream.ReadBool("midiClockSync", flag))
        m_sync.SetMIDIClockSync(flag);
    if (stream.ReadBool("mtcSend", flag))
        m_sync.SetMTCSend(flag);
    if (stream.ReadBool("midiClockSend", flag))
        m_sync.SetMIDIClockSend(flag);
}

void CAudioMIDIEngine::ReadMIDISetup(const Serialization::IReadDataStream& stream, bool inputs)
{
    std::string text;
    if (!ReadText(stream, inputs ? "midiInputs" : "midiOutputs", text))
        return;
    // A text that names no mode leaves the mode, the flags and the list as they are.
    const int mode = ModeOfText(text);
    if (mode < 0)
        return;
    // A reference to the member, so after the setter below it already shows the new mode when it
    // is tested again.
    int& current = inputs ? m_midiInputsMode : m_midiOutputsMode;
    if (mode != current) {
        if (inputs)
            SetMIDIInputsMode(mode);
        else
            SetMIDIOutputsMode(mode);
    }
    if (current != kMIDIList)
        return;
    std::string& list = inputs ? m_midiInputList : m_midiOutputList;
    std::vector<bool>& active = inputs ? m_midiInputActive : m_midiOutputActive;
    auto& devices = inputs ? m_midiSystem->GetInputDevices() : m_midiSystem->GetOutputDevices();
    if (ReadText(stream, inputs ? "midiInputDevicesList" : "midiOutputDevicesList", text)) {
        // The text is kept as the file gives it, including devices that are not connected now.
        // With "Keys;Pad" and only Keys present, Keys becomes active and Pad stays in the text, so
        // WriteSetup keeps it until RebuildListTexts derives the text anew.
        list = text;
        for (int i = 0; i < devices.GetCount() && i < static_cast<int>(active.size()); ++i)
            active[static_cast<size_t>(i)] = ListHolds(list, devices.GetAt(i).GetName());
    } else if (!stream.IsIncremental()) {
        // Reached when a complete set-up has the list mode but no list; an incremental one keeps
        // the present text.
        list.clear();
    }
}

} // namespace VeskExt::StandAlonePlugin
