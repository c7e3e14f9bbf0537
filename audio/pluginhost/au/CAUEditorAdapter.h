#pragma once

#include "audio/plugin/IPluginEditor.h"
#include "framework/core/events/CEventProvider.h"
#include "platform/audiounit/AUViewFactory.h"

namespace Vesk::Audio::AUHost {

// Whether a unit offers a view: a view controller, or view information that can be read.
bool HasCocoaView(Platform::AU::AudioUnit unit);

// The editor of a hosted Audio Unit: the unit's own view, made by the first view factory class
// of its view bundle that is registered, added to the parent view it is opened in; the window
// follows the view's size on every Idle. With the maker's private extension it passes the zoom
// factor to the unit. The parent given to Open is an IAUParentView. Main thread.
class CAUEditorAdapter : public Plugin::IPluginEditor {
public:
    CAUEditorAdapter(Platform::AU::AudioUnit unit, int32_t extensionVersion) : m_unit(unit), m_extensionVersion(extensionVersion)
    {
    }
    ~CAUEditorAdapter() override { Close(); }
    CAUEditorAdapter(const CAUEditorAdapter&) = delete;
    CAUEditorAdapter& operator=(const CAUEditorAdapter&) = delete;

    [[nodiscard]] Plugin::ICustomPluginGUI::CSize GetSize() const override { return m_size; }
    Core::IEventProvider& GetSizeEvents() override { return m_sizeEvents; }
    // parentView: an IAUParentView. False when the unit gives no view.
    [[nodiscard]] bool Open(void* parentView) override;
    void Close() override;
    void SetZoom(double factor) override { (void)ApplyZoom(factor); }
    // Whether the unit took the factor (only units with the extension do).
    [[nodiscard]] bool ApplyZoom(double factor);
    void Idle() override;
    [[nodiscard]] bool WantsIdle() const override { return true; }
    [[nodiscard]] bool IsOpen() const { return m_view != nullptr; }

private:
    Platform::AU::IAUView* CreateView();
    void StoreSize(int32_t width, int32_t height);

    bool m_autoResize = true;
    Platform::AU::AudioUnit m_unit;
    Core::CEventProvider m_sizeEvents;
    Plugin::ICustomPluginGUI::CSize m_size;
    Platform::AU::IAUView* m_view = nullptr;
    Platform::AU::IAUParentView* m_parent = nullptr;
    int32_t m_extensionVersion;
};

} // namespace Vesk::Audio::AUHost
