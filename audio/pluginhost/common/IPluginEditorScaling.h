#pragma once

namespace Vesk::Audio::PluginHost {

// Whether a hosted plug-in's editor is scaled with the host's zoom; stored with the slot values
// of the formats whose editors can be scaled (VST and VST3). Main thread.
class IPluginEditorScaling {
public:
    static constexpr const char* InterfaceId = "{14377BD3-DEBC-4D60-BB7D-88B3D99E4930}";

    virtual void SetAutoScaleEditor(bool autoScale) = 0;
    [[nodiscard]] virtual bool IsAutoScaleEditor() const = 0;

protected:
    ~IPluginEditorScaling() = default;
};

} // namespace Vesk::Audio::PluginHost
