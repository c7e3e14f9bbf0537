#pragma once
// The background of a skin's root light widget: draws through an inner graphics that it owns
// (none at first) and relays the inner graphics' invalidations and size changes as its own.
// Without an inner graphics it draws nothing, hits nothing, is transparent and has size 0 by 0.
// Main thread.
#include <memory>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/graphics/I2DGraphics.h"

namespace Vesk::AppEngine {

class GraphicsWrapper : public virtual Graphics::I2DGraphics {
public:
    GraphicsWrapper() = default;
    ~GraphicsWrapper() override;
    GraphicsWrapper(const GraphicsWrapper&) = delete;
    GraphicsWrapper& operator=(const GraphicsWrapper&) = delete;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool SetOpacity(double opacity) override;
    Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() override { return m_invalidate; }
    bool IsTransparent() override;
    void ExcludeFromClip(Graphics::IDrawSurface& surface, const Core::C2DPoint& position,
                         const Core::C2DRectangle& clip) override;
    void SetBackingScaleFactor(double scale) override;
    void SetSize(const Core::C2DSize& size) override;
    [[nodiscard]] Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChanged; }

    // Takes the graphics over (null for none): stops listening to the previous one, listens to the
    // new one, then destroys the previous one.
    void SetInner(Graphics::I2DGraphics* inner);
    [[nodiscard]] Graphics::I2DGraphics* GetInner() const { return m_inner.get(); }

private:
    void OnInnerInvalidated(const Core::C2DRectangle& rect) { m_invalidate.Notify(rect); }
    void OnInnerSizeChanged() { m_sizeChanged.Notify(); }

    std::unique_ptr<Graphics::I2DGraphics> m_inner;
    Core::TArgEventProvider<const Core::C2DRectangle&> m_invalidate;
    Core::CEventProvider m_sizeChanged;
    Core::TArgCommand<GraphicsWrapper, const Core::C2DRectangle&> m_invalidateRelay{this, &GraphicsWrapper::OnInnerInvalidated};
    Core::TCommand<GraphicsWrapper> m_sizeRelay{this, &GraphicsWrapper::OnInnerSizeChanged};
};

} // namespace Vesk::AppEngine
