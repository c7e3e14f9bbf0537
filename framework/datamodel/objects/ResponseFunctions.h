#pragma once

namespace Vesk::Math {
class IFunction;
}

namespace Vesk::DataModel::Objects {

// The response curves (0 to 12, strongly logarithmic through linear to strongly exponential) that
// links, controls and the plug-in adapters use to bend positions. Both functions are shared
// library instances: the caller does not own them. Kinds outside 0..12 give the identity.
void GetResponseFunctions(int kind, const Math::IFunction*& positionToValue, const Math::IFunction*& valueToPosition);

} // namespace Vesk::DataModel::Objects
