#pragma once

#include <cstdint>

namespace Vesk::Graphics {

class IDrawSurface;

// The surface a script canvas is drawing on while its render script runs: one process-wide value.
// A canvas makes its surface current around the render and puts the previous value back after it.
// Main thread (both functions and the serial).

// Makes the surface (or null) current and returns the previous one.
IDrawSurface* SetCurrentDrawSurface(IDrawSurface* surface);
// The current surface; null outside every render.
[[nodiscard]] IDrawSurface* GetCurrentDrawSurface();
// A number that changes at every SetCurrentDrawSurface: something obtained while the serial had a
// value may rely on the current surface only while the serial still has that value.
[[nodiscard]] std::uint64_t GetCurrentDrawSurfaceSerial();

} // namespace Vesk::Graphics
