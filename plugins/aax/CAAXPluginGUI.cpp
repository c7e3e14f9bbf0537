/*
 * Moves the plug-in's skin between a hidden parent and the host's view container. Each operation
 * asks the parameters object for the skin again, so a missing skin is handled on every call. While
 * a container is attached, the skin's size events are passed on to it.
 */
#include "plugins/aax/CAAXPluginGUI.h"

#include "framework/core/events/IEventProvider.h"

namespace VeskExt::AAXPlugin {

namespace Aax = Vesk::Platform::Aax;
using Vesk::Audio::Plugin::ICustomPluginGUI;

namespace {
constexpr uint32_t kCustomDataGUI = Aax::FourCC("igui");
} // namespace

CAAXPluginGUI::~CAAXPluginGUI()
{
    // The skin holds a reference to m_sizeCommand, which dies with this object, so it must be
    // removed first.
    Unlisten();
}

void* CAAXPluginGUI::Create()
{
    try {
        // An exception must not reach the host through the creation procedure, so failure is
        // answered with null.
        return new CAAXPluginGUI();
    } catch (...) {
        return nullptr;
    }
}

ICustomPluginGUI* CAAXPluginGUI::FindSkin() const
{
    if (m_parameters == nullptr)
        return nullptr;
    ICustomPluginGUI* gui = nullptr;
    uint32_t size = 0;
    // The pointer is used only if the call succeeds and reports exactly a pointer's size.
    if (m_parameters->GetCustomData(kCustomDataGUI, sizeof gui, &gui, size) != Aax::kSuccess || size != sizeof gui)
        return nullptr;
    return gui;
}

Aax::Result CAAXPluginGUI::GetViewSize(CPoint* size)
{
    if (size == nullptr)
        return Aax::kErrorNullObject;
    ICustomPluginGUI* gui = FindSkin();
    // Having no skin is not an error to the host: it gets a zero size and success.
    if (gui == nullptr) {
        *size = CPoint{};
        return Aax::kSuccess;
    }
    // Opened in the hidden parent first, the skin knows its size.
    if (!m_open)
        m_open = gui->Open(m_hiddenParent);
    const ICustomPluginGUI::CSize skin = gui->GetSize();
    size->vert = static_cast<float>(skin.height);
    size->horz = static_cast<float>(skin.width);
    return Aax::kSuccess;
}

void CAAXPluginGUI::CreateViewContainer(Aax::IAaxViewContainer* container)
{
    ICustomPluginGUI* gui = FindSkin();
    if (gui == nullptr || container == nullptr || container->GetType() != Aax::kViewContainerNSView)
        return;
    // Removes an earlier registration first, so that a second container does not register the
    // command twice.
    Unlisten();
    gui->GetSizeEvents().AddListenerRef(m_sizeCommand);
    m_listened = gui;
    // Set before the skin opens, so a size event raised during opening already finds its
    // container.
    m_container = container;
    // GetViewSize may have opened the skin in the hidden parent; it is closed there before it
    // opens in the container.
    if (m_open)
        gui->Close();
    m_open = gui->Open(container->GetPtr());
    gui->Show(true);
}

Aax::Result CAAXPluginGUI::DeleteViewContainer()
{
    ICustomPluginGUI* gui = FindSkin();
    // Listening stops before the skin closes, so closing cannot resize a container that is going
    // away.
    Unlisten();
    if (gui != nullptr && m_open)
        gui->Close();
    m_open = false;
    m_container = nullptr;
    return Aax::kSuccess;
}

void CAAXPluginGUI::OnSizeChanged()
{
    ICustomPluginGUI* gui = FindSkin();
    if (gui == nullptr || m_container == nullptr)
        return;
    const ICustomPluginGUI::CSize skin = gui->GetSize();
    (void)m_container->SetViewSize(static_cast<float>(skin.height), static_cast<float>(skin.width));
}

void CAAXPluginGUI::Unlisten()
{
    // Uses the remembered skin rather than FindSkin, because the parameters object may have been
    // unlinked since. A repeated call does nothing.
    if (m_listened != nullptr)
        m_listened->GetSizeEvents().RemoveListenerRef(m_sizeCommand);
    m_listened = nullptr;
}

} // namespace VeskExt::AAXPlugin
