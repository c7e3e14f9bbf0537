#pragma once

namespace Vesk::AngelScriptEngine {

class BitmapWrapper;
class DrawSurfaceWrapper;

// The script's "DrawPatternSelect": the source or the mask selector of a context's surface. It
// forwards while the context reaches its surface and does nothing afterwards. A selected bitmap is
// copied: the surface keeps showing it after the script has released the bitmap.
// Main thread.
class CScriptPatternSelector {
public:
    CScriptPatternSelector(DrawSurfaceWrapper& owner, bool isMask) : m_owner(owner), m_isMask(isMask) {}
    CScriptPatternSelector(const CScriptPatternSelector&) = delete;
    CScriptPatternSelector& operator=(const CScriptPatternSelector&) = delete;

    void SetRGB(double r, double g, double b);
    void SetRGBA(double r, double g, double b, double a);
    // The bitmap's point (x, y) falls on the user-space origin. extend and filter are cairo's.
    void SetBitmap(const BitmapWrapper& bitmap, double x, double y, int extend, int filter);

private:
    DrawSurfaceWrapper& m_owner;
    bool m_isMask;
};

} // namespace Vesk::AngelScriptEngine
