#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/graphics/I2DGraphics.h"

namespace Vesk::Graphics {

// The common base of graphics objects: the size and the two event providers. Main thread.
class C2DGraphicsBase : public virtual I2DGraphics {
public:
    C2DGraphicsBase() = default;
    ~C2DGraphicsBase() override = default;
    C2DGraphicsBase(const C2DGraphicsBase&) = delete;
    C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;

    bool SetOpacity(double /*opacity*/) override { return false; }
    Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() override { return m_invalidate; }
    void ExcludeFromClip(IDrawSurface& surface, const Core::C2DPoint& position, const Core::C2DRectangle& clip) override;
    void SetBackingScaleFactor(double /*scale*/) override {}
    // Stores max(0, each member) and notifies when the request differs from the stored size.
    void SetSize(const Core::C2DSize& size) override;
    Core::C2DSize GetSize() const override { return m_size; }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChanged; }

protected:
    // Notifies the invalidation provider with the whole area.
    void InvalidateAll();

private:
    Core::C2DSize m_size;
    Core::CEventProvider m_sizeChanged;
    Core::TArgEventProvider<const Core::C2DRectangle&> m_invalidate;
};

} // namespace Vesk::Graphics
