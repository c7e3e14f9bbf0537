#pragma once
// The plug-in editor the editor window tests open: a chosen size, and a record of what the
// window asked of it.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/plugin/IPluginEditor.h"
#include "audio/pluginhost/common/CPluginEditorWindow.h"
#include "framework/core/events/CEventProvider.h"

namespace Vesk::TestSupport {

// An editor of a chosen size that records what the window asks of it.
class CFakeEditor : public Audio::Plugin::IPluginEditor {
public:
    // The window whose title Open records (not owned; null: none).
    void Watch(Audio::PluginHost::CPluginEditorWindow* window) { m_window = window; }
    [[nodiscard]] Audio::Plugin::ICustomPluginGUI::CSize GetSize() const override { return size; }
    Core::IEventProvider& GetSizeEvents() override { return sizeEvents; }
    [[nodiscard]] bool Open(void* parentView) override
    {
        parents.push_back(parentView);
        if (m_window != nullptr)
            titleWhileOpening = m_window->GetTitle();
        return opens;
    }
    void Close() override { ++closes; }
    void SetZoom(double factor) override { zoom = factor; }
    void Idle() override { ++idles; }
    void Resize(int32_t width, int32_t height)
    {
        size = {width, height};
        sizeEvents.Notify();
    }

    Audio::Plugin::ICustomPluginGUI::CSize size{320, 200};
    Core::CEventProvider sizeEvents;
    std::vector<void*> parents;
    std::string titleWhileOpening;
    bool opens = true;
    int closes = 0;
    int idles = 0;
    double zoom = 0.0;

private:
    Audio::PluginHost::CPluginEditorWindow* m_window = nullptr;
};

} // namespace Vesk::TestSupport
