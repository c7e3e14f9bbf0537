/*
 * Stands in for a plug-in on the other side of the VST 2 interface, so that a test can drive the
 * host code and then read what arrived. Calls reach CTestEffect through the overrides of its base
 * class, which act on the current program or append to public record fields. Tests set the texts
 * and chunk fields directly to choose what the effect answers. Audio passes through unchanged, so
 * the output shows which input the host connected. CPluginMIDIMessage covers the opposite
 * direction, wrapping one short message in the event list a host receives.
 */
#pragma once

// An in-process VST 2 effect for the host's tests: programs with names and values, optional
// chunks, and a record of what the host asked of it.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/vst2/CVst2EffectBase.h"

namespace Vesk::TestSupport::VST2 {

// One short MIDI message as a plug-in hands it to its host (audioMasterProcessEvents), built on
// the stack: no allocation, so a plug-in may send it from inside its block.
class CPluginMIDIMessage {
public:
    // The casts to char keep the bits: status 0x90 is stored as a negative char where char is
    // signed, and reads back as 0x90 through unsigned char.
    CPluginMIDIMessage(unsigned char status, unsigned char data1, unsigned char data2, int32_t deltaFrames = 0)
    {
        m_message.type = Platform::Vst2::kVstMidiType;
        m_message.deltaFrames = deltaFrames;
        m_message.midiData[0] = static_cast<char>(status);
        m_message.midiData[1] = static_cast<char>(data1);
        m_message.midiData[2] = static_cast<char>(data2);
        m_events.numEvents = 1;
        // A VST event list holds pointers to a generic event header; the receiver looks at type to
        // find the real structure behind it.
        m_events.events[0] = reinterpret_cast<Platform::Vst2::VstEvent*>(&m_message);
    }
    // The list points into this object.
    CPluginMIDIMessage(const CPluginMIDIMessage&) = delete;
    // A copy's list would still point at the message inside the original object.
    CPluginMIDIMessage& operator=(const CPluginMIDIMessage&) = delete;

    // The list is valid only as long as this object lives, so the receiver has to copy what it
    // wants to keep.
    Platform::Vst2::VstEvents* Get() { return &m_events; }

private:
    // Value-initialised, so the fields the constructor leaves alone are zero.
    Platform::Vst2::VstMidiEvent m_message{};
    Platform::Vst2::VstEvents m_events{};
};

class CTestEffect : public Platform::Vst2::CVst2EffectBase {
public:
    struct Program {
        std::string name;
        std::vector<float> values;
    };

    // Each value tells its program and parameter apart: program 2, parameter 3 starts at 0.1 * 2 +
    // 0.01 * 3 = 0.23. The chunk flag is set only on request, as it tells the host to save state
    // by chunk.
    CTestEffect(int32_t programs, int32_t params, bool chunks = false, Platform::Vst2::HostCallback host = nullptr)
        : CVst2EffectBase(host, programs, params, 2, 2, Platform::Vst2::FourCharCode('T', 'e', 's', 't'))
    {
        for (int32_t p = 0; p < programs; ++p) {
            Program program;
            program.name = "Program " + std::to_string(p);
            for (int32_t i = 0; i < params; ++i)
                program.values.push_back(0.1f * static_cast<float>(p) + 0.01f * static_cast<float>(i));
            m_programs.push_back(program);
        }
        if (chunks)
            GetEffect()->flags |= Platform::Vst2::effFlagsProgramChunks;
        GetEffect()->version = 0x0102;
    }
    // Deleted by the test (never through effClose).
    void Close() override {}

    std::vector<Program> m_programs;
    // Indexes m_programs without a check in most overrides, so these need at least one program;
    // SetProgram() keeps it in range.
    int32_t m_current = 0;
    std::vector<int32_t> m_selected;  // every effSetProgram, in order
    std::vector<std::string> m_names; // every effSetProgramName, in order
    std::vector<unsigned char> m_bankChunk{'b', 'a', 'n', 'k'};
    std::vector<unsigned char> m_programChunk{'p', 'r', 'o', 'g', '!'};
    std::vector<unsigned char> m_receivedChunk;
    // -1 until a chunk arrives, then 1 for a program chunk or 0 for a bank chunk.
    int32_t m_receivedChunkIndex = -1;
    // Counts calls even when the value is unchanged, so a test can see whether the host sent a
    // redundant one.
    int m_setParameterCalls = 0;
    // Frames of each ProcessReplacing() call in order, which shows how the host cut a block.
    std::vector<int32_t> m_sliceSizes;
    std::vector<std::vector<unsigned char>> m_receivedSysEx;
    int m_midiEvents = 0;
    std::string m_display;
    std::string m_label;
    std::string m_name;

protected:
    // The request is recorded even when out of range, but only a valid index changes the current
    // program.
    void SetProgram(int32_t program) override
    {
        m_selected.push_back(program);
        if (program >= 0 && program < static_cast<int32_t>(m_programs.size()))
            m_current = program;
    }
    int32_t GetProgram() override { return m_current; }
    void SetProgramName(const char* name) override
    {
        m_names.push_back(name);
        m_programs[static_cast<std::size_t>(m_current)].name = name;
    }
    void GetProgramName(char* name) override
    {
        std::snprintf(name, Platform::Vst2::kVstMaxProgNameLen, "%s",
                      m_programs[static_cast<std::size_t>(m_current)].name.c_str());
    }
    // at() throws on a parameter index outside the program's values.
    void SetParameter(int32_t index, float value) override
    {
        ++m_setParameterCalls;
        m_programs[static_cast<std::size_t>(m_current)].values.at(static_cast<std::size_t>(index)) = value;
    }
    float GetParameter(int32_t index) override
    {
        return m_programs[static_cast<std::size_t>(m_current)].values.at(static_cast<std::size_t>(index));
    }
    void GetParameterName(int32_t, char* text) override { std::snprintf(text, 64, "%s", m_name.c_str()); }
    void GetParameterLabel(int32_t, char* text) override { std::snprintf(text, 64, "%s", m_label.c_str()); }
    void GetParameterDisplay(int32_t, char* text) override { std::snprintf(text, 64, "%s", m_display.c_str()); }
    // Hands out a pointer into the member vector, not a copy: it holds until that vector is
    // changed or the effect is destroyed.
    Platform::Vst2::VstIntPtr GetChunk(void** data, bool isProgram) override
    {
        std::vector<unsigned char>& chunk = isProgram ? m_programChunk : m_bankChunk;
        *data = chunk.data();
        return static_cast<Platform::Vst2::VstIntPtr>(chunk.size());
    }
    // The bytes are copied, so the host may free its buffer after the call.
    Platform::Vst2::VstIntPtr SetChunk(void* data, Platform::Vst2::VstIntPtr size, bool isProgram) override
    {
        m_receivedChunk.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        m_receivedChunkIndex = isProgram ? 1 : 0;
        return 1;
    }
    Platform::Vst2::VstIntPtr ProcessEvents(Platform::Vst2::VstEvents* events) override
    {
        for (int32_t i = 0; i < events->numEvents; ++i) {
            auto* event = events->events[i];
            if (event->type == Platform::Vst2::kVstSysExType) {
                auto* sysex = reinterpret_cast<Platform::Vst2::VstMidiSysexEvent*>(event);
                // The dump belongs to the sender and is copied for the same reason.
                m_receivedSysEx.emplace_back(sysex->sysexDump, sysex->sysexDump + sysex->dumpBytes);
            } else {
                ++m_midiEvents;
            }
        }
        return 1;
    }
    void ProcessReplacing(float** inputs, float** outputs, int32_t frames) override
    {
        m_sliceSizes.push_back(frames);
        for (int c = 0; c < 2; ++c)
            std::memcpy(outputs[c], inputs[c], sizeof(float) * static_cast<std::size_t>(frames));
    }
};

} // namespace Vesk::TestSupport::VST2
