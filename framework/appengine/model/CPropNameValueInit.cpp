#include "framework/appengine/model/CPropNameValueInit.h"

#include "framework/appengine/model/CCustomPropertyInitCommand.h"

namespace Vesk::AppEngine {

CPropNameValueInit::CPropNameValueInit(DataModel::Objects::ICustomPropertyInitFactory* initFactory) : m_initFactory(initFactory)
{
}

CPropNameValueInit::~CPropNameValueInit() = default;

void CPropNameValueInit::Execute(CModelState::CPropertyEntry& entry)
{
    if (m_initFactory != nullptr)
        entry.SetCommand(CCustomPropertyInitCommand::Create(m_initFactory, nullptr));
}

} // namespace Vesk::AppEngine
