#pragma once

#include <string>

#include "platform/audiounit/AudioUnit.h"

namespace Vesk::Audio::AUHost {

// One factory preset of a hosted Audio Unit, known by the unit's own preset number: its name is
// looked up in the unit's list by that number, and applying it makes the unit load it. Main
// thread.
class CAUPreset {
public:
    CAUPreset(Platform::AU::AudioUnit unit, int32_t number) : m_unit(unit), m_number(number) {}

    // The name of the unit's preset of this number ("" when the unit lists none).
    const char* GetName();
    void Apply();
    [[nodiscard]] int32_t GetNumber() const { return m_number; }

private:
    Platform::AU::AudioUnit m_unit;
    int32_t m_number;
    std::string m_name;
};

} // namespace Vesk::Audio::AUHost
