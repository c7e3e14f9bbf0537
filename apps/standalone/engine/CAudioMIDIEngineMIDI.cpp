// The engine's MIDI sessions and the choice of MIDI devices.
#include <algorithm>
#include <mutex>

#include "apps/standalone/engine/CAudioMIDIEngine.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;

namespace {

// The names of the active devices in device order, joined by ";", each ";" inside a name
// replaced by "_"; empty unless the mode is the list.
std::string BuildListText(int mode, const std::vector<bool>& active, Containers::IVector<Audio::MIDIIO::IMIDIDevice>& devices)
{
    std::string text;
    if (mode != CAudioMIDIEngine::kMIDIList)
        return text;
    // The count of flags and the count of devices can differ, so the loop stops at the shorter of
    // the two.
    for (int i = 0; i < devices.GetCount() && i < static_cast<int>(active.size()); ++i) {
        if (!active[static_cast<size_t>(i)])
            continue;
        std::string name = devices.GetAt(i).GetName() != nullptr ? devices.GetAt(i).GetName() : "";
        // ListHolds makes the same replacement before it compares, so a device called "In;1" is
        // written as "In_1" and still found. With "In;1" and "Keys" active the text is
        // "In_1;Keys".
        std::replace(name.begin(), name.end(), ';', '_');
        if (!text.empty())
            text += ';';
        text += name;
    }
    return text;
}

// The list mode leaves the flags alone, so going from all to list starts with every device listed,
// and going from none to list starts with an empty list.
void ApplyMode(int mode, std::vector<bool>& active)
{
    if (mode == CAudioMIDIEngine::kMIDIAll)
        std::fill(active.begin(), active.end(), true);
    else if (mode == CAudioMIDIEngine::kMIDINone)
        std::fill(active.begin(), active.end(), false);
}

} // namespace

// Both texts are derived from the modes and the flags, so this has to run after either changes.
// Outside the list mode the text becomes empty.
void CAudioMIDIEngine::RebuildListTexts()
{
    m_midiInputList = BuildListText(m_midiInputsMode, m_midiInputActive, m_midiSystem->GetInputDevices());
    m_midiOutputList = BuildListText(m_midiOutputsMode, m_midiOutputActive, m_midiSystem->GetOutputDevices());
}

// The running flag counts as well as the session, because the engine can run without an audio
// device and MIDI is wanted then too. While neither holds, a changed choice waits for the next
// OpenMIDI.
void CAudioMIDIEngine::ReopenMIDIIfActive()
{
    if (m_session != nullptr || m_running)
        OpenMIDI();
}

// The mode is stored first because RebuildListTexts reads the member. Setting the present mode
// again is not skipped: choosing all once more turns devices back on that were switched off one by
// one.
void CAudioMIDIEngine::SetMIDIInputsMode(int mode)
{
    if (mode < kMIDINone || mode > kMIDIList)
        return;
    m_midiInputsMode = mode;
    ApplyMode(mode, m_midiInputActive);
    RebuildListTexts();
    ReopenMIDIIfActive();
}

void CAudioMIDIEngine::SetMIDIOutputsMode(int mode)
{
    if (mode < kMIDINone || mode > kMIDIList)
        return;
    m_midiOutputsMode = mode;
    ApplyMode(mode, m_midiOutputActive);
    RebuildListTexts();
    ReopenMIDIIfActive();
}

// An index without a flag reads as inactive. OpenMIDI relies on this when there are more devices
// than flags.
bool CAudioMIDIEngine::IsMIDIInputDeviceActive(int device) const
{
    return device >= 0 && device < static_cast<int>(m_midiInputActive.size()) && m_midiInputActive[static_cast<size_t>(device)];
}

bool CAudioMIDIEngine::IsMIDIOutputDeviceActive(int device) const
{
    return device >= 0 && device < static_cast<int>(m_midiOutputActive.size()) && m_midiOutputActive[static_cast<size_t>(device)];
}

// The mode stays as it is: in the all or none mode the flag decides which sessions open, but the
// list text remains empty.
void CAudioMIDIEngine::SetMIDIInputDeviceActive(int device, bool active)
{
    if (device < 0 || device >= static_cast<int>(m_midiInputActive.size()))
        return;
    m_midiInputActive[static_cast<size_t>(device)] = active;
    RebuildListTexts();
    ReopenMIDIIfActive();
}

void CAudioMIDIEngine::SetMIDIOutputDeviceActive(int device, bool active)
{
    if (device < 0 || device >= static_cast<int>(m_midiOutputActive.size()))
        return;
    m_midiOutputActive[static_cast<size_t>(device)] = active;
    RebuildListTexts();
    ReopenMIDIIfActive();
}

void CAudioMIDIEngine::OpenMIDI()
{
    // The tables of the callback point into the session vectors, so the old sessions are taken out
    // of the tables before the vectors are resized and refilled.
    CloseMIDI();
    // The audio session is the clock of the MIDI sessions; it is null when the engine runs without
    // a device.
    System::ITimeProvider* clock = m_session.get();
    auto& inputs = m_midiSystem->GetInputDevices();
    m_midiInputSessions.resize(static_cast<size_t>(inputs.GetCount()));
    // Slot i belongs to device i. A device that is off or has no input leaves a null slot, so the
    // indices stay aligned.
    for (int i = 0; i < inputs.GetCount(); ++i)
        if (IsMIDIInputDeviceActive(i) && inputs.GetAt(i).IsInput())
            m_midiInputSessions[static_cast<size_t>(i)].reset(inputs.GetAt(i).OpenInputSession(kMIDISessionCapacity, clock));
    auto& outputs = m_midiSystem->GetOutputDevices();
    m_midiOutputSessions.resize(static_cast<size_t>(outputs.GetCount()));
    for (int i = 0; i < outputs.GetCount(); ++i)
        if (IsMIDIOutputDeviceActive(i) && outputs.GetAt(i).IsOutput())
            m_midiOutputSessions[static_cast<size_t>(i)].reset(
                outputs.GetAt(i).OpenOutputSession(kMIDISessionCapacity, clock, 0.0));
    {
        std::lock_guard guard(m_callback.GetSessionsLock());
        auto& inputTable = m_callback.GetInputSessions();
        // The tables hold plain pointers, while the engine's vectors own the sessions. A table
        // never shrinks here: with 4 entries and 2 devices it keeps 4, the last two null.
        inputTable.assign(std::max(inputTable.size(), m_midiInputSessions.size()), nullptr);
        for (size_t i = 0; i < m_midiInputSessions.size(); ++i)
            inputTable[i] = m_midiInputSessions[i].get();
        auto& outputTable = m_callback.GetOutputSessions();
        outputTable.assign(std::max(outputTable.size(), m_midiOutputSessions.size()), nullptr);
        for (size_t i = 0; i < m_midiOutputSessions.size(); ++i)
            outputTable[i] = m_midiOutputSessions[i].get();
    }
    // With every device off, the blocks take no lock for the empty tables.
    const auto isOpen = [](const auto& session) { return session != nullptr; };
    m_callback.SetHasSessions(std::any_of(m_midiInputSessions.begin(), m_midiInputSessions.end(), isOpen) ||
                              std::any_of(m_midiOutputSessions.begin(), m_midiOutputSessions.end(), isOpen));
    m_callback.StartMIDIOutputWorker();
}

// The order matters: the output worker stops, the tables are emptied under the lock, and only then
// are the sessions destroyed. Clearing the vectors earlier would leave dangling pointers in the
// tables.
void CAudioMIDIEngine::CloseMIDI()
{
    m_callback.StopMIDIOutputWorker();
    m_callback.SetHasSessions(false);
    {
        std::lock_guard guard(m_callback.GetSessionsLock());
        std::fill(m_callback.GetInputSessions().begin(), m_callback.GetInputSessions().end(), nullptr);
        std::fill(m_callback.GetOutputSessions().begin(), m_callback.GetOutputSessions().end(), nullptr);
    }
    m_midiInputSessions.clear();
    m_midiOutputSessions.clear();
}

} // namespace VeskExt::StandAlonePlugin
