#pragma once

#include <string>

#include "platform/vst3/Vst3Controller.h"

namespace Vesk::Audio::VST3Host {

// A hosted plug-in's ".vstpreset" files in the published layout that hosts exchange: a 48-byte
// header ("VST3", version 1, the class identifier as 32 ASCII hexadecimal characters, the offset
// of the chunk list), the data chunks, then the chunk list ("List", a count, and per chunk its
// four-character identifier, offset and size; "Comp" is the component's state, "Cont" the
// controller's). Integers are little-endian. Main thread.
class CVST3PresetFile {
public:
    static constexpr const char* kFilter = "*.vstpreset";
    // The most chunks and the largest chunk read from a file.
    static constexpr int kMaxChunks = 64;
    static constexpr long long kMaxChunkSize = 256ll << 20;

    explicit CVST3PresetFile(std::string classIdText) : m_classId(std::move(classIdText)) {}

    // Set and cleared by the adapter; not owned.
    void SetPlugin(Steinberg::Vst::IComponent* component, Steinberg::Vst::IEditController* controller)
    {
        m_component = component;
        m_controller = controller;
    }
    [[nodiscard]] const char* GetFilter() const { return kFilter; }
    // The user's "Audio/Presets" folder in the library folder, or "Audio" when it does not exist.
    [[nodiscard]] std::string GetDefaultFolder() const;
    // False when the file cannot be read, is not a preset of this class, or no component is set;
    // the plug-in then keeps its state.
    [[nodiscard]] bool Load(const char* path);
    // False when no component is set, it gives no state, or the file cannot be written whole.
    [[nodiscard]] bool Save(const char* path);

private:
    std::string m_classId;
    Steinberg::Vst::IComponent* m_component = nullptr;
    Steinberg::Vst::IEditController* m_controller = nullptr;
};

} // namespace Vesk::Audio::VST3Host
