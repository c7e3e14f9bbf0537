#pragma once
// The style flags a window is created with (CWindow::CreateWithFlags).
namespace Vesk::GUI::WindowStyle {

constexpr int kClosable = 0x01;
constexpr int kMiniaturizable = 0x02;
constexpr int kResizable = 0x04;
// A window without close, miniaturise and zoom buttons (splash panels).
constexpr int kNoWindowButtons = 0x08;
constexpr int kTitled = 0x20;
// A utility panel: it floats above normal windows.
constexpr int kPanel = 0x40;
constexpr int kResizableWithoutZoom = 0x80;
constexpr int kBackgroundColor = 0x200;

// The frame window's flags: titled, closable and miniaturizable (0x10 is kept for old callers and
// has no effect).
constexpr int kFrame = 0x33;

} // namespace Vesk::GUI::WindowStyle
