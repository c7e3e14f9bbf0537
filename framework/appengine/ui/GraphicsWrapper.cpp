/*
 * Forwards drawing, hit testing and sizing to an owned inner graphics that can be replaced or
 * absent. SetInner moves the two event relays along with the ownership, so the wrapper's listeners
 * stay attached across a swap.
 */
#include "framework/appengine/ui/GraphicsWrapper.h"

namespace Vesk::AppEngine {

GraphicsWrapper::~GraphicsWrapper()
{
    // Detaches the relays before the inner graphics is destroyed.
    SetInner(nullptr);
}

void GraphicsWrapper::SetInner(Graphics::I2DGraphics* inner)
{
    // Setting the same pointer again must stop here: otherwise the previous owner would delete the
    // object at the end while m_inner still pointed to it.
    if (inner == m_inner.get())
        return;
    std::unique_ptr<Graphics::I2DGraphics> previous = std::move(m_inner);
    if (previous) {
        previous->GetInvalidateEvent().RemoveListenerRef(m_invalidateRelay);
        previous->GetSizeChangedEvent().RemoveListenerRef(m_sizeRelay);
    }
    m_inner.reset(inner);
    if (m_inner) {
        m_inner->GetInvalidateEvent().AddListenerRef(m_invalidateRelay);
        m_inner->GetSizeChangedEvent().AddListenerRef(m_sizeRelay);
    }
    // The previous graphics goes here, after the new one is in place.
}

void GraphicsWrapper::Draw(Graphics::IDrawSurface& surface)
{
    if (m_inner)
        m_inner->Draw(surface);
}

bool GraphicsWrapper::HitTest(const Core::C2DPoint& point)
{
    return m_inner && m_inner->HitTest(point);
}

bool GraphicsWrapper::SetOpacity(double opacity)
{
    // Reports success without an inner graphics, but the value is not stored, so a graphics set
    // later does not receive it. The same holds for the scale factor and the size.
    return !m_inner || m_inner->SetOpacity(opacity);
}

bool GraphicsWrapper::IsTransparent()
{
    return !m_inner || m_inner->IsTransparent();
}

void GraphicsWrapper::ExcludeFromClip(Graphics::IDrawSurface& surface, const Core::C2DPoint& position,
                                      const Core::C2DRectangle& clip)
{
    if (m_inner)
        m_inner->ExcludeFromClip(surface, position, clip);
}

void GraphicsWrapper::SetBackingScaleFactor(double scale)
{
    if (m_inner)
        m_inner->SetBackingScaleFactor(scale);
}

void GraphicsWrapper::SetSize(const Core::C2DSize& size)
{
    if (m_inner)
        m_inner->SetSize(size);
}

Core::C2DSize GraphicsWrapper::GetSize() const
{
    return m_inner ? m_inner->GetSize() : Core::C2DSize{0, 0};
}

} // namespace Vesk::AppEngine
