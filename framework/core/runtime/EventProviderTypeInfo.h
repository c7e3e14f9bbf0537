#pragma once

#include "framework/core/events/IEventProvider.h"
#include "framework/core/runtime/TTypeInfo.h"

// The type record under which dynamic objects offer their event provider.
VESK_DECLARE_TYPE_INFO(Vesk::Core::IEventProvider, "IEventProvider", "{BC06277B-720E-490E-A863-C52138618F0B}");
