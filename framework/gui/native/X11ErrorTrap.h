#pragma once
// Errors the X server reports on a trapped connection are counted and dropped instead of reaching
// the process's error handler (a host's, or Xlib's default, which ends the program): a window
// embedded in another program's window has a parent that program may destroy at any time, and
// every later request on our window then fails. The handler is process-wide; errors of other
// connections still go to the handler that was installed before ours. Main thread.
typedef struct _XDisplay Display;

namespace Vesk::GUI::Native {

// Installs the handler with the first trapped connection; the last untrapped one puts the former
// handler back (unless another was installed meanwhile).
void TrapX11Errors(Display* display);
void UntrapX11Errors(Display* display);
// Errors reported on the connection since it was trapped.
[[nodiscard]] unsigned long CountTrappedX11Errors(Display* display);
// Waits until the server has handled every request sent; answers whether none of them failed.
[[nodiscard]] bool SyncWithoutX11Errors(Display* display);

} // namespace Vesk::GUI::Native
