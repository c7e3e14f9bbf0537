#pragma once

namespace Vesk::Math {

// The plain face of a function of one double. Classes of other subsystems that are evaluated like
// curves but never stored implement this alone.
class IBaseFunction {
public:
    virtual double Evaluate(double x) const = 0;
    virtual ~IBaseFunction() = default;
};

} // namespace Vesk::Math
