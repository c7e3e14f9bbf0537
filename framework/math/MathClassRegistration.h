#pragma once
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"

namespace Vesk::Math::Detail {

// Registers class C (its ClassId) with the class registry for interface I through the one factory
// of the pair, and keeps the outcome in C's Registered flag. Called from static initialisers.
template <class C, class I>
void RegisterFunctionClass()
{
    C::Registered = Runtime::RegisterClass(C::ClassId, I::InterfaceId, &Runtime::TObjectFactory<C, I>::GetInstance());
}

} // namespace Vesk::Math::Detail
