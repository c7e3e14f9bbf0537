#pragma once

#include "framework/graphics/IConst2DSize.h"

namespace Vesk::Graphics {

// A size that can be set. Main thread.
class I2DSize : public virtual IConst2DSize {
public:
    virtual void SetSize(const Core::C2DSize& size) = 0;
};

} // namespace Vesk::Graphics
