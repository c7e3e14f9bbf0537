/*
 * Attach and Detach keep the loops in order of arrival and then call Register, which turns to the
 * front loop when none serves. m_serving names the loop that accepted the descriptor, and that
 * loop's events end in onFDIsSet.
 */
#include "plugins/vst3/CVST3ConnectionHandler.h"

#include <algorithm>

#include "audio/plugin/CHostWindowEditor.h"

namespace VeskExt::VST3Plugin {

using namespace Steinberg;

CVST3ConnectionHandler& CVST3ConnectionHandler::Get()
{
    static CVST3ConnectionHandler handler;
    return handler;
}

void CVST3ConnectionHandler::Attach(Linux::IRunLoop& loop)
{
    m_loops.push_back(&loop);
    Register();
}

void CVST3ConnectionHandler::Detach(Linux::IRunLoop& loop)
{
    const auto found = std::find(m_loops.begin(), m_loops.end(), &loop);
    if (found == m_loops.end())
        return;
    m_loops.erase(found);
    // Two editors may share a loop, which is then listed twice. With A, A, B and A serving, one
    // Detach of A unregisters it, and Register picks the remaining A again.
    if (m_serving == &loop || m_loops.empty())
        Unregister();
    Register();
}

tresult CVST3ConnectionHandler::queryInterface(const TUID iidWanted, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (!IidEquals(iidWanted, FUnknown::iid.bytes) && !IidEquals(iidWanted, Linux::IEventHandler::iid.bytes))
        return kNoInterface;
    *obj = static_cast<Linux::IEventHandler*>(this);
    return kResultOk;
}

void CVST3ConnectionHandler::onFDIsSet(Linux::FileDescriptor)
{
    Vesk::Audio::Plugin::CHostWindowEditor::Serve();
}

void CVST3ConnectionHandler::Register()
{
    if (m_serving != nullptr || m_loops.empty())
        return;
    const int descriptor = Vesk::Audio::Plugin::CHostWindowEditor::GetConnectionDescriptor();
    // m_serving stays null here, so the next Attach or Detach tries again.
    if (descriptor < 0)
        return;
    // A loop that refuses leaves the editors to their timers.
    if (m_loops.front()->registerEventHandler(this, descriptor) == kResultOk)
        m_serving = m_loops.front();
}

void CVST3ConnectionHandler::Unregister()
{
    if (m_serving != nullptr)
        (void)m_serving->unregisterEventHandler(this);
    m_serving = nullptr;
}

} // namespace VeskExt::VST3Plugin
