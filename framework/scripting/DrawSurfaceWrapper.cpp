/*
 * Passes a script's drawing calls on to a surface, which is looked up through GetLiveSurface on
 * every call rather than once. The source, mask and pattern helpers are members that refer back to
 * this object and use the same lookup, so they lose the surface at the same moment as the context
 * does. Reference counting decides when the context, and with it an owned surface, goes away.
 */
#include "framework/scripting/DrawSurfaceWrapper.h"

#include "framework/graphics/CurrentDrawSurface.h"
#include "framework/scripting/BitmapWrapper.h"
#include "framework/scripting/CInertDrawParts.h"

namespace Vesk::AngelScriptEngine {

// The helpers receive *this before construction has finished, which works because their
// constructors only store the reference.
DrawSurfaceWrapper::DrawSurfaceWrapper(std::unique_ptr<Graphics::IDrawSurface> surface, BitmapWrapper* pixels)
    : m_surface(surface.release(), true), m_pixels(pixels), m_source(*this, false), m_mask(*this, true), m_patterns(*this)
{
    if (m_pixels)
        m_pixels->AddRef();
}

DrawSurfaceWrapper::DrawSurfaceWrapper(Graphics::IDrawSurface* current, std::uint64_t serial)
    : m_surface(current, false), m_serial(serial), m_source(*this, false), m_mask(*this, true), m_patterns(*this)
{
}

DrawSurfaceWrapper* DrawSurfaceWrapper::ForCurrentSurface()
{
    // Pointer and serial are taken together, as GetLiveSurface later compares both. Outside a
    // render the context is still made, just without a surface.
    return new DrawSurfaceWrapper(Graphics::GetCurrentDrawSurface(), Graphics::GetCurrentDrawSurfaceSerial());
}

// The surface is cleared by hand because members are destroyed after this body, by which time the
// bitmap may already have been released.
DrawSurfaceWrapper::~DrawSurfaceWrapper()
{
    // The surface draws into the bitmap's pixels: it goes first.
    m_surface.Set(nullptr);
    if (m_pixels)
        m_pixels->Release();
}

Graphics::IDrawSurface* DrawSurfaceWrapper::GetLiveSurface() const
{
    Graphics::IDrawSurface* surface = m_surface.Get();
    // An owned surface stays usable as long as the context does, so only a borrowed one is
    // compared with the current surface.
    if (!surface || m_surface.IsOwned())
        return surface;
    // The pointer alone could match a later surface at the same address. A context made under
    // serial 7 gets null once the serial is 8, even if the address is equal.
    const bool stillCurrent = Graphics::GetCurrentDrawSurface() == surface && Graphics::GetCurrentDrawSurfaceSerial() == m_serial;
    return stillCurrent ? surface : nullptr;
}

// The getters return references and so cannot answer with null; one inert object stands in for all
// four interfaces. Reach is checked at the time of the getter call, not when the returned part is
// used.
Graphics::IDrawSettings& DrawSurfaceWrapper::GetSettings()
{
    Graphics::IDrawSurface* surface = GetLiveSurface();
    return surface ? surface->GetSettings() : CInertDrawParts::Get();
}

Graphics::IDrawPath& DrawSurfaceWrapper::GetPath()
{
    Graphics::IDrawSurface* surface = GetLiveSurface();
    return surface ? surface->GetPath() : CInertDrawParts::Get();
}

Graphics::IDrawTransform& DrawSurfaceWrapper::GetTransform()
{
    Graphics::IDrawSurface* surface = GetLiveSurface();
    return surface ? surface->GetTransform() : CInertDrawParts::Get();
}

Graphics::IDrawFont& DrawSurfaceWrapper::GetFont()
{
    Graphics::IDrawSurface* surface = GetLiveSurface();
    return surface ? surface->GetFont() : CInertDrawParts::Get();
}

void DrawSurfaceWrapper::Paint()
{
    if (Graphics::IDrawSurface* surface = GetLiveSurface())
        surface->Paint();
}

void DrawSurfaceWrapper::PaintWithAlpha(double alpha)
{
    if (Graphics::IDrawSurface* surface = GetLiveSurface())
        surface->PaintWithAlpha(alpha);
}

void DrawSurfaceWrapper::PaintWithMask()
{
    if (Graphics::IDrawSurface* surface = GetLiveSurface())
        surface->PaintWithMask();
}

void DrawSurfaceWrapper::StrokePath()
{
    if (Graphics::IDrawSurface* surface = GetLiveSurface())
        surface->StrokePath();
}

void DrawSurfaceWrapper::FillPath()
{
    if (Graphics::IDrawSurface* surface = GetLiveSurface())
        surface->FillPath();
}

void DrawSurfaceWrapper::ClipWithPath()
{
    if (Graphics::IDrawSurface* surface = GetLiveSurface())
        surface->ClipWithPath();
}

void DrawSurfaceWrapper::SaveState()
{
    if (Graphics::IDrawSurface* surface = GetLiveSurface())
        surface->SaveState();
}

void DrawSurfaceWrapper::RestoreState()
{
    if (Graphics::IDrawSurface* surface = GetLiveSurface())
        surface->RestoreState();
}

void DrawSurfaceWrapper::WriteText(const std::string& text)
{
    // The text is passed as a C string, so it ends at its first zero character.
    if (Graphics::IDrawSurface* surface = GetLiveSurface())
        surface->WriteText(text.c_str());
}

} // namespace Vesk::AngelScriptEngine
