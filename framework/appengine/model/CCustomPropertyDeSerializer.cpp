/*
 * Builds the value deserializer of one property together with its init command and its
 * delayed-load handler. The public constructor creates the command and delegates to the private
 * one, which passes it to the base; OnValueLoaded then hands each value read to the handler.
 */
#include "framework/appengine/model/CCustomPropertyDeSerializer.h"

#include "framework/appengine/model/CCustomPropertyInitCommand.h"
#include "framework/datamodel/objects/ICustomPropertyInitFactory.h"

namespace Vesk::AppEngine {

namespace {

// Null when the context has no init factory or the factory makes no init; the base then receives
// null for both of its init arguments.
CCustomPropertyInitCommand* NewInitCommand(const CModelObjectBuildContext& context)
{
    if (context.m_initFactory == nullptr)
        return nullptr;
    DataModel::Objects::ICustomPropertyInit* init = context.m_initFactory->CreateCustomPropertyInit();
    return init != nullptr ? new CCustomPropertyInitCommand(init) : nullptr;
}

} // namespace

CCustomPropertyDeSerializer::CCustomPropertyDeSerializer(const CModelObjectBuildContext& context,
                                                         DataModel::ICaptureCustomProperty& property)
    : CCustomPropertyDeSerializer(NewInitCommand(context), context, property)
{
}

// The base takes the same command twice, so it arrives as a parameter: creating it inside the
// initializer would make two separate commands.
CCustomPropertyDeSerializer::CCustomPropertyDeSerializer(CCustomPropertyInitCommand* init,
                                                         const CModelObjectBuildContext& context,
                                                         DataModel::ICaptureCustomProperty& property)
    : CCustomPropertyValueDeSerializer(property, init, init), m_handler(property, context.m_invoker)
{
}

CCustomPropertyDeSerializer::~CCustomPropertyDeSerializer() = default;

void CCustomPropertyDeSerializer::OnValueLoaded(DataModel::Objects::IDynamicPropertyValue* value)
{
    m_handler.RegisterWith(value);
}

} // namespace Vesk::AppEngine
