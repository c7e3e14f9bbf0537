/*
 * Reads the name of one program by its index and selects that program, through a plug-in pointer
 * it does not own.
 */
#pragma once

#include <string>

#include "platform/vst2/Vst2Interface.h"

namespace Vesk::Audio::VSTHost {

// One program of a hosted VST 2 plug-in. Main thread.
class CVSTPreset {
public:
    CVSTPreset(Platform::Vst2::AEffect* effect, int32_t index) : m_effect(effect), m_index(index) {}

    [[nodiscard]] int32_t GetIndex() const { return m_index; }
    [[nodiscard]] std::string GetName() const
    {
        // Zero-filled, so a plug-in that writes nothing gives an empty name.
        char name[96] = {};
        m_effect->dispatcher(m_effect, Platform::Vst2::effGetProgramNameIndexed, m_index, 0, name, 0.0f);
        name[sizeof(name) - 1] = 0;
        return name;
    }
    void Apply()
    {
        // With 8 programs, index 8 selects nothing.
        if (m_effect != nullptr && m_index < m_effect->numPrograms)
            m_effect->dispatcher(m_effect, Platform::Vst2::effSetProgram, 0, m_index, nullptr, 0.0f);
    }

private:
    Platform::Vst2::AEffect* m_effect;
    int32_t m_index;
};

} // namespace Vesk::Audio::VSTHost
