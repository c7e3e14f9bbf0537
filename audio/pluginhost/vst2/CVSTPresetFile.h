#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vst2/Vst2Interface.h"

namespace Vesk::Audio::VSTHost {

// A hosted plug-in's program (".fxp") and bank (".fxb") files in the layout VST 2 hosts
// exchange: a 28-byte header ("CcnK", the byte size, the kind "FxCk", "FPCh", "FxBk" or "FBCh",
// format version 1, the plug-in's identifier and version, a count), then the kind's body. All
// numbers are big-endian. Every length and count read from a file is unsigned and checked against
// the file's size before it is used. Main thread.
class CVSTPresetFile {
public:
    static constexpr const char* kFilter = "*.fxp;*.fxb";
    // The largest file read.
    static constexpr long long kMaxFileSize = 256ll << 20;

    explicit CVSTPresetFile(Platform::Vst2::AEffect* effect) : m_effect(effect) {}

    [[nodiscard]] const char* GetFilter() const { return kFilter; }
    // The user's "Audio/Presets" folder in the library folder, or "Audio" when it does not exist.
    [[nodiscard]] std::string GetDefaultFolder() const;
    // False when the file cannot be read or is not a valid program or bank; records of a bank
    // applied before the fault stay applied.
    [[nodiscard]] bool Load(const char* path);
    // A bank for a path ending exactly in ".fxb", else a program. False when the file cannot be
    // written whole.
    [[nodiscard]] bool Save(const char* path);

    // The same on bytes in memory.
    [[nodiscard]] bool Apply(const std::vector<unsigned char>& file);
    [[nodiscard]] std::vector<unsigned char> Build(bool bank);

private:
    [[nodiscard]] bool ApplyProgramRecord(const std::vector<unsigned char>& file, std::size_t at);
    void AppendProgramRecord(std::vector<unsigned char>& out, const std::string& name, const std::vector<float>& values) const;
    [[nodiscard]] std::string ProgramName() const;
    [[nodiscard]] std::vector<float> ParameterValues() const;
    // The name (cut to the plug-in's field), then the values.
    void ApplyName(const std::string& name);
    void ApplyNameAndValues(const std::string& name, const std::vector<float>& values);
    void AppendHeader(std::vector<unsigned char>& out, int32_t kind, int32_t count) const;

    Platform::Vst2::AEffect* m_effect;
};

} // namespace Vesk::Audio::VSTHost
