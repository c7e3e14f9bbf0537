/*
 * Wraps a property init made by a factory in a command: Create makes the init, binds it to the
 * record and hands it to the command, which then runs it on the non-null values passed to Execute.
 */
#include "framework/appengine/model/CCustomPropertyInitCommand.h"

#include "framework/core/core/VeskAssert.h"

namespace Vesk::AppEngine {

CCustomPropertyInitCommand::CCustomPropertyInitCommand(DataModel::Objects::ICustomPropertyInit* init) : m_init(init)
{
    VESK_ASSERT(init != nullptr);
}

CCustomPropertyInitCommand::~CCustomPropertyInitCommand() = default;

CCustomPropertyInitCommand* CCustomPropertyInitCommand::Create(DataModel::Objects::ICustomPropertyInitFactory* factory,
                                                               const DataModel::Objects::IConstCustomPropertyInfo* info)
{
    if (factory == nullptr)
        return nullptr;
    DataModel::Objects::ICustomPropertyInit* init = factory->CreateCustomPropertyInit();
    if (init == nullptr)
        return nullptr;
    // Without a record the init stays unbound; the command is still made, and the caller owns it.
    if (info != nullptr)
        init->Connect(info);
    return new CCustomPropertyInitCommand(init);
}

void CCustomPropertyInitCommand::Execute(DataModel::Objects::IDynamicPropertyValue* value)
{
    if (value != nullptr && m_init)
        m_init->Execute(*value);
}

} // namespace Vesk::AppEngine
