/*
 * Gives an entry its init command when there is a factory, passing null for the property
 * information that CModelState::CaptureValue supplies when capturing.
 */
#include "framework/appengine/model/CPropNameValueInit.h"

namespace Vesk::AppEngine {

CPropNameValueInit::CPropNameValueInit(DataModel::Objects::ICustomPropertyInitFactory* initFactory) : m_initFactory(initFactory)
{
}

CPropNameValueInit::~CPropNameValueInit() = default;

void CPropNameValueInit::Execute(CModelState::CPropertyEntry& entry)
{
    if (m_initFactory != nullptr)
        entry.SetCommand(CModelState::NewInitCommand(m_initFactory, nullptr));
}

} // namespace Vesk::AppEngine
