/*
 * Shows the core's editor inside the host's X11 window and has the host's run loop drive it. The
 * window comes with attached and the run loop with setFrame, in either order: each calls
 * StartServing, which takes effect once both are there. StopServing comes before any change of
 * window or loop. Size changes travel from the editor through m_sizeCommand to the host's frame.
 */
#include "plugins/vst3/CVST3PlugEditor.h"

#include <cstring>

#include "plugins/vst3/CVST3ConnectionHandler.h"
#include "plugins/vst3/CVST3Plug.h"

namespace VeskExt::VST3Plugin {

using namespace Steinberg;

namespace {
bool IsOurType(FIDString type)
{
    return type != nullptr && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0;
}
} // namespace

CVST3PlugEditor::CVST3PlugEditor(Vesk::Audio::Plugin::IPluginEditor& editor, CVST3Plug& plug) : m_editor(editor), m_plug(plug)
{
    m_editor.GetSizeEvents().AddListenerRef(m_sizeCommand);
    m_plug.addRef();
}

CVST3PlugEditor::~CVST3PlugEditor()
{
    // Needs the run loop, so it comes before the loop's reference is given up.
    StopServing();
    if (m_runLoop != nullptr)
        m_runLoop->release();
    m_editor.GetSizeEvents().RemoveListenerRef(m_sizeCommand);
    m_host.Close();
    m_plug.release();
}

// The casts matter: the two interfaces are separate bases with their own addresses, and the caller
// must get the one it asked for. Success hands out a reference.
tresult CVST3PlugEditor::queryInterface(const TUID iidWanted, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (IidEquals(iidWanted, FUnknown::iid.bytes) || IidEquals(iidWanted, IPlugView::iid.bytes))
        *obj = static_cast<IPlugView*>(this);
    else if (IidEquals(iidWanted, Linux::ITimerHandler::iid.bytes))
        *obj = static_cast<Linux::ITimerHandler*>(this);
    else
        return kNoInterface;
    addRef();
    return kResultOk;
}

uint32 CVST3PlugEditor::addRef()
{
    return m_refs.fetch_add(1) + 1;
}

// Returns the local count, since the members are gone after the delete.
uint32 CVST3PlugEditor::release()
{
    const uint32 left = m_refs.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

tresult CVST3PlugEditor::isPlatformTypeSupported(FIDString type)
{
    return IsOurType(type) ? kResultOk : kInvalidArgument;
}

tresult CVST3PlugEditor::attached(void* parent, FIDString type)
{
    if (!IsOurType(type))
        return kInvalidArgument;
    try {
        // Lets a repeated attach start afresh.
        StopServing();
        // The parent is the host's window id, never a pointer to anything of ours.
        m_open = m_host.Open(reinterpret_cast<uintptr_t>(parent));
        if (m_open)
            StartServing();
        return m_open ? kResultOk : kResultFalse;
    } catch (...) {
        m_open = false;
        return kResultFalse;
    }
}

// Serving ends before the window closes, and the view counts as closed even if Close throws.
tresult CVST3PlugEditor::removed()
{
    StopServing();
    try {
        m_host.Close();
    } catch (...) {
    }
    m_open = false;
    return kResultOk;
}

tresult CVST3PlugEditor::onWheel(float)
{
    return kNotImplemented;
}

tresult CVST3PlugEditor::onKeyDown(char16, int16, int16)
{
    return kNotImplemented;
}

tresult CVST3PlugEditor::onKeyUp(char16, int16, int16)
{
    return kNotImplemented;
}

tresult CVST3PlugEditor::getSize(ViewRect* size)
{
    if (size == nullptr)
        return kResultFalse;
    try {
        // Before the view is attached the editor opens hidden, so that the size is the real one.
        const auto extent = m_host.GetSize();
        *size = ViewRect{0, 0, static_cast<int32>(extent.width), static_cast<int32>(extent.height)};
        return kResultOk;
    } catch (...) {
        return kResultFalse;
    }
}

tresult CVST3PlugEditor::onSize(ViewRect*)
{
    return kNotImplemented;
}

tresult CVST3PlugEditor::onFocus(TBool)
{
    return kNotImplemented;
}

// Keeps the reference that queryInterface gives on the run loop, but takes none on the frame. The
// old loop is released only after the timer and connection have been taken off it; a null frame
// leaves the view without a loop.
tresult CVST3PlugEditor::setFrame(IPlugFrame* frame)
{
    StopServing();
    if (m_runLoop != nullptr)
        m_runLoop->release();
    m_runLoop = nullptr;
    m_frame = frame;
    void* loop = nullptr;
    if (frame != nullptr && frame->queryInterface(Linux::IRunLoop::iid.bytes, &loop) == kResultOk && loop != nullptr)
        m_runLoop = static_cast<Linux::IRunLoop*>(loop);
    if (m_open)
        StartServing();
    return kResultOk;
}

// Resizing starts from the editor alone, through OnGUISizeChanged; the host's own resize calls are
// declined.
tresult CVST3PlugEditor::canResize()
{
    return kNotImplemented;
}

tresult CVST3PlugEditor::checkSizeConstraint(ViewRect*)
{
    return kNotImplemented;
}

void CVST3PlugEditor::onTimer()
{
    // No exception may pass into the host's run loop.
    try {
        Vesk::Audio::Plugin::CHostWindowEditor::Serve();
        if (m_open)
            m_editor.Idle();
    } catch (...) {
    }
}

// Can be called repeatedly: the timer and the connection are each set up once. A refused timer
// leaves m_timerRunning false, so the next call tries again.
void CVST3PlugEditor::StartServing()
{
    if (m_runLoop == nullptr)
        return;
    if (!m_timerRunning)
        m_timerRunning = m_runLoop->registerTimer(this, kIdlePeriodMs) == kResultOk;
    if (m_servingLoop == nullptr) {
        m_servingLoop = m_runLoop;
        CVST3ConnectionHandler::Get().Attach(*m_servingLoop);
    }
}

// Does nothing when nothing is being served. Detach gets the remembered loop, the same one Attach
// was given.
void CVST3PlugEditor::StopServing()
{
    if (m_servingLoop != nullptr)
        CVST3ConnectionHandler::Get().Detach(*m_servingLoop);
    m_servingLoop = nullptr;
    if (m_runLoop != nullptr && m_timerRunning)
        (void)m_runLoop->unregisterTimer(this);
    m_timerRunning = false;
}

// A view that is not attached has no window for the host to resize.
void CVST3PlugEditor::OnGUISizeChanged()
{
    if (m_frame == nullptr || !m_open)
        return;
    const auto extent = m_editor.GetSize();
    ViewRect rect{0, 0, static_cast<int32>(extent.width), static_cast<int32>(extent.height)};
    (void)m_frame->resizeView(this, &rect);
}

} // namespace VeskExt::VST3Plugin
