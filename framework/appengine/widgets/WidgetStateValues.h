#pragma once
// The visual states of skin widgets; each value is also the index of the state's image in the
// widget's drawers.
#include "framework/core/core/DefaultEqualFunctor.h"
#include "framework/core/core/TValue.h"
#include "framework/core/events/CEventProvider.h"

namespace Vesk::DataModel::GUIWidgets {

namespace PushableWidget {
enum EStateValue { kDisabled = 0, kNormal = 1, kFocused = 2, kHovered = 3, kPushed = 4 };
constexpr int kStatesCount = 5;
using StateValue = Core::TValue<EStateValue, Core::CEventProvider, Core::DefaultEqualFunctor<EStateValue>>;
} // namespace PushableWidget

namespace InactiveWidget {
enum EStateValue { kInactive = 0, kActive = 1 };
constexpr int kStatesCount = 2;
using StateValue = Core::TValue<EStateValue, Core::CEventProvider, Core::DefaultEqualFunctor<EStateValue>>;
} // namespace InactiveWidget

} // namespace Vesk::DataModel::GUIWidgets
