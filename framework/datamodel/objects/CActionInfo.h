#pragma once

#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/datamodel/objects/IActionInfo.h"

namespace Vesk::DataModel::Objects {

// The description record of actions. The icon is kept with its owned flag; the icon's type
// belongs to the graphics layer above this library, which disposes of icons it hands over owned
// (this record only keeps the flag for it).
class CActionInfo : public CObjectInfo, public virtual IActionInfo {
public:
    explicit CActionInfo(const char* name = nullptr, const char* description = nullptr,
                         const Graphics::I2DGraphics* icon = nullptr, bool owned = false);
    ~CActionInfo() override;

    const Graphics::I2DGraphics* GetGraphics() const override { return m_icon; }
    // Fires no event.
    void SetGraphics(const Graphics::I2DGraphics* icon, bool owned) override;
    bool IsGraphicsOwned() const { return m_iconOwned; }

private:
    const Graphics::I2DGraphics* m_icon;
    bool m_iconOwned;
};

} // namespace Vesk::DataModel::Objects
