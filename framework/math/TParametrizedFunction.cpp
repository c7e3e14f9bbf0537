#include "framework/math/TParametrizedFunction.h"

namespace Vesk::Math {

// The three parametrized kinds the formula builders make.
template class TParametrizedFunction<IConstant>;
template class TParametrizedFunction<IFunction>;
template class TParametrizedFunction<IBinaryFunction>;

} // namespace Vesk::Math
