#include "framework/appengine/model/CWorkerSkinModel.h"

namespace Vesk::AppEngine {

CWorkerSkinModel::CWorkerSkinModel()
    : m_model(&m_messageLoop, &m_messageLoop, nullptr, nullptr), m_enableCommand(this, &CWorkerSkinModel::Enable),
      m_disableCommand(this, &CWorkerSkinModel::Disable)
{
}

CWorkerSkinModel::~CWorkerSkinModel()
{
    // The worker thread ends first; the model's own destruction then runs on this thread alone.
    m_messageLoop.Stop();
}

void CWorkerSkinModel::PostEnable()
{
    m_messageLoop.Post(&m_enableCommand, false);
}

void CWorkerSkinModel::Disconnect()
{
    // Fails at once when the loop does not run; the model then never left the owner's thread.
    m_messageLoop.Invoke(&m_disableCommand, false);
}

void CWorkerSkinModel::Enable()
{
    m_model.SetEnabled(true);
}

void CWorkerSkinModel::Disable()
{
    m_model.SetEnabled(false);
}

} // namespace Vesk::AppEngine
