#pragma once
// The window in which "Audio I/O..." edits a slot's IO map: it works on the caller's copy of the
// map and answers whether the user accepted. Main thread.
#include <cstdint>

namespace Vesk::Audio::DSP {
class CProcessorIOMap;
}
namespace Vesk::Audio::Plugin {
class IAudioProcessor;
}
namespace Vesk::GUI {
class IWidget;
}

namespace Vesk::Audio::PluginHost {

class IAudioIOEditor {
public:
    // Runs the window modally over the parent (null: none) with both channel counts set to
    // channels. True when the user accepted; the map then holds the edit.
    [[nodiscard]] virtual bool EditIOMap(DSP::CProcessorIOMap& map, Plugin::IAudioProcessor* processor, int32_t channels,
                                         const char* title, GUI::IWidget* parent) = 0;
    virtual ~IAudioIOEditor() = default;
};

} // namespace Vesk::Audio::PluginHost
