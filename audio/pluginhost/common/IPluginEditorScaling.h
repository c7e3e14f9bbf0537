#pragma once

namespace Vesk::Audio::PluginHost {

// Whether a hosted plug-in's editor is scaled with the host's zoom; stored with the slot values
// of the formats whose editors can be scaled (VST and VST3). Main thread.
class IPluginEditorScaling {
public:
    static constexpr const char* InterfaceId = "{4C2F8A61-93D7-4B1E-A0C5-7E9B3D1F6A28}";

    virtual void SetAutoScaleEditor(bool autoScale) = 0;
    [[nodiscard]] virtual bool IsAutoScaleEditor() const = 0;

protected:
    ~IPluginEditorScaling() = default;
};

} // namespace Vesk::Audio::PluginHost
