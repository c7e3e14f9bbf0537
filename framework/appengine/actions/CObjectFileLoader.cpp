/*
 * Wraps one file load in two nested states, a capture on the target and the alive parameter held
 * at 0, and leaves them in reverse order whatever the load returns.
 */
#include "framework/appengine/actions/CObjectFileLoader.h"

#include "framework/appengine/actions/ObjectExportDocument.h"
#include "framework/datamodel/objects/PersistenceFaceIds.h"

namespace Vesk::AppEngine::GUIActions {

bool CObjectFileLoader::Load(const char* path)
{
    if (m_target == nullptr)
        return false;
    auto* capture = static_cast<Core::ICapture*>(m_target->GetMember(DataModel::Objects::kCaptureId));
    if (capture != nullptr)
        capture->BeginCapture();
    // A parameter already at 0 is not touched, so a skin asleep before the load stays asleep.
    const bool wakeAfter = m_alive != nullptr && m_alive->GetValue() != 0.0;
    if (wakeAfter)
        m_alive->SetValue(0.0);
    const bool loaded = LoadObjectFromFile(*m_target, path, m_applicativeType.c_str(), m_loadContext.c_str(), nullptr);
    if (wakeAfter)
        m_alive->SetValue(1.0);
    if (capture != nullptr)
        capture->EndCapture();
    return loaded;
}

void CObjectFileLoader::Disconnect()
{
    m_target = nullptr;
    m_alive = nullptr;
}

} // namespace Vesk::AppEngine::GUIActions
