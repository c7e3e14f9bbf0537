/*
 * Drives a hosted plug-in's editor window through its dispatcher and announces size changes.
 * Rectangles read from the plug-in and sizes sent by the host callback both end in
 * SetSizeFromPlugin, which notifies only when a dimension differs, so repeated polls stay silent.
 * The stored parent view doubles as the open flag.
 */
#include "audio/pluginhost/vst2/CVSTEditorAdapter.h"

#include "audio/pluginhost/vst2/VSTExtension.h"

namespace Vesk::Audio::VSTHost {

using namespace Platform::Vst2;

void CVSTEditorAdapter::SetSizeFromPlugin(int32_t width, int32_t height)
{
    if (width == m_size.width && height == m_size.height)
        return;
    m_size.width = width;
    m_size.height = height;
    m_sizeEvents.Notify();
}

void CVSTEditorAdapter::ReadRect()
{
    ERect* rect = nullptr;
    m_effect->dispatcher(m_effect, effEditGetRect, 0, 0, &rect, 0.0f);
    if (rect != nullptr)
        SetSizeFromPlugin(rect->right - rect->left, rect->bottom - rect->top);
}

bool CVSTEditorAdapter::Open(void* parentView)
{
    Close();
    ReadRect();
    m_parent = parentView;
    m_effect->dispatcher(m_effect, effEditOpen, 0, 0, parentView, 0.0f);
    // Read again, since the plug-in may settle its size only while opening.
    ReadRect();
    return true;
}

void CVSTEditorAdapter::Close()
{
    // effEditClose goes out once per Open with a non-null parent, so Close may be repeated, as
    // Open and the destructor do.
    if (m_parent != nullptr) {
        m_effect->dispatcher(m_effect, effEditClose, 0, 0, nullptr, 0.0f);
        m_parent = nullptr;
    }
    SetSizeFromPlugin(0, 0);
}

bool CVSTEditorAdapter::Zoom(double factor)
{
    return m_extensionLevel >= 1 && SendExtension(m_effect, kExtensionSetZoom, &factor, sizeof(factor));
}

void CVSTEditorAdapter::Idle()
{
    m_effect->dispatcher(m_effect, effIdle, 0, 0, nullptr, 0.0f);
    m_effect->dispatcher(m_effect, effEditIdle, 0, 0, nullptr, 0.0f);
    if (m_pollSize)
        ReadRect();
}

} // namespace Vesk::Audio::VSTHost
