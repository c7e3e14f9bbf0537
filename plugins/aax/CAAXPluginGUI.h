#pragma once

#include "audio/plugin/ICustomPluginGUI.h"
#include "framework/core/events/TCommand.h"
#include "platform/aax/CAaxEffectParameters.h"
#include "platform/aax/IAaxViewContainer.h"

namespace VeskExt::AAXPlugin {

// The effect-GUI object of one AAX instance: it shows the plug-in's skin in the host's view
// container, reports the skin's size and follows its size changes. It finds the skin through the
// parameters object ('igui'), since the host creates the two separately. Before the host gives a
// container the skin is opened in a hidden parent, so that its size is known; that parent is the
// toolkit's invisible native container (given at construction; null here, where no native view
// is built; `CNullWindow` of the product's design). Main thread.
class CAAXPluginGUI {
public:
    struct CPoint {
        float vert = 0.0f;
        float horz = 0.0f;
    };

    explicit CAAXPluginGUI(void* hiddenParent = nullptr) : m_hiddenParent(hiddenParent) {}
    ~CAAXPluginGUI();
    CAAXPluginGUI(const CAAXPluginGUI&) = delete;
    CAAXPluginGUI& operator=(const CAAXPluginGUI&) = delete;

    // The creation procedure the description registers.
    static void* Create();

    // The host links the GUI to its instance's parameters object (null unlinks).
    void SetEffectParameters(const Vesk::Platform::Aax::CAaxEffectParameters* parameters) { m_parameters = parameters; }

    Vesk::Platform::Aax::Result GetViewSize(CPoint* size);
    void CreateViewContainer(Vesk::Platform::Aax::IAaxViewContainer* container);
    Vesk::Platform::Aax::Result DeleteViewContainer();

private:
    [[nodiscard]] Vesk::Audio::Plugin::ICustomPluginGUI* FindSkin() const;
    void OnSizeChanged();
    void Unlisten();

    void* m_hiddenParent;
    const Vesk::Platform::Aax::CAaxEffectParameters* m_parameters = nullptr;
    Vesk::Platform::Aax::IAaxViewContainer* m_container = nullptr;
    // The skin whose size events the command is registered with (null: none).
    Vesk::Audio::Plugin::ICustomPluginGUI* m_listened = nullptr;
    bool m_open = false;
    Vesk::Core::TCommand<CAAXPluginGUI> m_sizeCommand{this, &CAAXPluginGUI::OnSizeChanged};
};

} // namespace VeskExt::AAXPlugin
