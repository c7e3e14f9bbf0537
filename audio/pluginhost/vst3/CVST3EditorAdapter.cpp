/*
 * Embeds a plug-in's view into an X11 window and keeps a cached size that listeners can follow.
 * Create yields an adapter only for a view that supports this embedding, Open attaches it and
 * Close removes it. Size changes arrive either by asking the view or through its resize requests,
 * and listeners are told only when width or height differs.
 */
#include "audio/pluginhost/vst3/CVST3EditorAdapter.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;

namespace {

bool SupportsX11(IPlugView* view)
{
    return view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) == kResultOk;
}

} // namespace

std::unique_ptr<CVST3EditorAdapter>
CVST3EditorAdapter::Create(Vst::IEditController* controller, IQVAExtensionInterface* extension, System::ITimerProvider* mainLoop)
{
    if (controller == nullptr)
        return nullptr;
    try {
        // createView hands over a reference, which Adopt takes; the adapter shares its own, so the
        // local one may go at the end of the block.
        auto view = TVST3Ptr<IPlugView>::Adopt(controller->createView(kEditorViewType));
        if (!view || !SupportsX11(view.Get()))
            return nullptr;
        return std::make_unique<CVST3EditorAdapter>(view.Get(), extension, mainLoop);
    } catch (...) {
        return nullptr;
    }
}

CVST3EditorAdapter::CVST3EditorAdapter(IPlugView* view, IQVAExtensionInterface* extension, System::ITimerProvider* mainLoop)
    : m_view(TVST3Ptr<IPlugView>::Share(view)), m_extension(TVST3Ptr<IQVAExtensionInterface>::Share(extension)),
      m_frame(TVST3Ptr<CVST3PlugFrame>::Adopt(new CVST3PlugFrame(this, mainLoop)))
{
    // The frame is set before any Open, so the view can already request a resize while it is being
    // attached.
    m_view->setFrame(static_cast<IPlugFrame*>(m_frame.Get()));
}

CVST3EditorAdapter::~CVST3EditorAdapter()
{
    // The view is removed while its frame still exists, and then loses the frame. The plug-in may
    // hold the counted frame longer, so it is detached before this object goes.
    Close();
    m_view->setFrame(nullptr);
    m_frame->Detach();
    m_view.Reset();
    m_extension.Reset();
}

Plugin::ICustomPluginGUI::CSize CVST3EditorAdapter::GetSize() const
{
    return {m_width, m_height};
}

void CVST3EditorAdapter::SetSize(int32 width, int32 height)
{
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    m_sizeEvents.Notify();
}

void CVST3EditorAdapter::ReadSize()
{
    ViewRect rect{};
    // If the view gives no size, the last known one stays.
    if (m_view->getSize(&rect) == kResultOk)
        SetSize(rect.right - rect.left, rect.bottom - rect.top);
}

bool CVST3EditorAdapter::Open(void* parentView)
{
    if (!m_view || !SupportsX11(m_view.Get()))
        return false;
    Close();
    m_parent = parentView;
    ReadSize();
    const bool attached = m_view->attached(parentView, kPlatformTypeX11EmbedWindowID) == kResultOk;
    // Read again because attaching may change the view's size.
    ReadSize();
    return attached;
}

void CVST3EditorAdapter::Close()
{
    // The parent doubles as the open mark, so a second Close does not call removed again.
    if (m_parent != nullptr) {
        m_view->removed();
        m_parent = nullptr;
    }
    SetSize(0, 0);
}

bool CVST3EditorAdapter::ApplyZoom(double factor)
{
    if (!m_extension)
        return false;
    int32 size = sizeof(factor);
    return m_extension->Handle(kExtensionEditorZoom, &factor, &size) != 0;
}

tresult CVST3EditorAdapter::OnResizeView(IPlugView* view, ViewRect* newSize)
{
    if (newSize == nullptr || view != m_view.Get())
        return kInvalidArgument;
    const int32 width = newSize->right - newSize->left;
    const int32 height = newSize->bottom - newSize->top;
    // The new size is stored before onSize, so a nested request for the same size ends here
    // instead of recursing.
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        m_view->onSize(newSize);
        m_sizeEvents.Notify();
    }
    return kResultOk;
}

} // namespace Vesk::Audio::VST3Host
