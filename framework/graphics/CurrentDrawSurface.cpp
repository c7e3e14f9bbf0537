/*
 * Keeps the current surface in one function-local static and counts every set, without locking.
 */
#include "framework/graphics/CurrentDrawSurface.h"

namespace Vesk::Graphics {

namespace {

struct CurrentDrawSurfaceState {
    IDrawSurface* surface = nullptr;
    std::uint64_t serial = 0;
};

CurrentDrawSurfaceState& GetState()
{
    static CurrentDrawSurfaceState state;
    return state;
}

} // namespace

IDrawSurface* SetCurrentDrawSurface(IDrawSurface* surface)
{
    CurrentDrawSurfaceState& state = GetState();
    IDrawSurface* const previous = state.surface;
    state.surface = surface;
    // Raised even when the same surface is set again or a previous one is put back, so a nested
    // render changes it too.
    ++state.serial;
    return previous;
}

IDrawSurface* GetCurrentDrawSurface()
{
    return GetState().surface;
}

std::uint64_t GetCurrentDrawSurfaceSerial()
{
    return GetState().serial;
}

} // namespace Vesk::Graphics
