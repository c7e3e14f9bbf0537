#include "framework/core/system/CCommandThread.h"

namespace Vesk::System {

CCommandThread::CCommandThread(Core::ICommand* body, bool owned, bool startNow)
    : CThread(&CCommandThread::Run, this, false), m_body(body, owned)
{
    // Started only once the body is in place.
    if (startNow)
        Start(-1.0f);
}

void CCommandThread::Run(CCommandThread* self)
{
    if (Core::ICommand* body = self->m_body.Get())
        body->Execute();
}

} // namespace Vesk::System
