#pragma once
#include "framework/gui/windows/CWindow.h"

namespace Vesk::GUI {

// A ready-made window created with the style flags it was given (WindowStyle). Main thread.
class CGenericWindow : public CWindow {
public:
    explicit CGenericWindow(int styleFlags = 0) : m_flags(styleFlags) {}
    // Used by the next creation.
    void SetFlags(int styleFlags) { m_flags = styleFlags; }
    [[nodiscard]] int GetFlags() const { return m_flags; }
    bool CreateNative(Native::CNativeWindow* parent) override { return CreateWithFlags(parent, m_flags); }

private:
    int m_flags;
};

} // namespace Vesk::GUI
