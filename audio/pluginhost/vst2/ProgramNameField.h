#pragma once
// A program name as a VST 2 plug-in takes it: its field holds kVstMaxProgNameLen bytes with the
// terminator, so a name from a file or a state (an .fxp holds 28 bytes) is cut to fit before it
// reaches effSetProgramName, on a UTF-8 character boundary. Any thread.
#include <array>

#include "platform/vst2/Vst2Interface.h"

namespace Vesk::Audio::VSTHost {

using ProgramNameField = std::array<char, Platform::Vst2::kVstMaxProgNameLen>;

// The name (null: empty) cut to the field, always terminated.
[[nodiscard]] ProgramNameField MakeProgramNameField(const char* name);

} // namespace Vesk::Audio::VSTHost
