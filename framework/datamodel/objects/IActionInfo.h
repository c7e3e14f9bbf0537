#pragma once

#include "framework/core/datamodel/IObjectInfo.h"

namespace Vesk::Graphics {
class I2DGraphics;
}

namespace Vesk::DataModel::Objects {

// The description of an action: the object description and an optional icon.
class IConstActionInfo : public virtual IConstObjectInfo {
public:
    // May be null.
    virtual const Graphics::I2DGraphics* GetGraphics() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo {
public:
    virtual void SetGraphics(const Graphics::I2DGraphics* icon, bool owned) = 0;
};

} // namespace Vesk::DataModel::Objects
