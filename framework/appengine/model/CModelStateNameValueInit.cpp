/*
 * Prepares a list entry in place by setting up the nested state it carries.
 */
#include "framework/appengine/model/CModelStateNameValueInit.h"

namespace Vesk::AppEngine {

CModelStateNameValueInit::CModelStateNameValueInit(DataModel::Objects::ICustomPropertyInitFactory* initFactory, int depth)
    : m_initFactory(initFactory), m_depth(depth)
{
}

CModelStateNameValueInit::~CModelStateNameValueInit() = default;

void CModelStateNameValueInit::Execute(CModelState::CStateEntry& entry)
{
    // The depth is set even without a factory, and exactly as given: the creator passes the depth
    // of the child, not its own.
    entry.GetValue().SetNestingDepth(m_depth);
    if (m_initFactory != nullptr)
        entry.GetValue().SetCapture(m_initFactory);
}

} // namespace Vesk::AppEngine
