/*
 * Binds the base invoker to the main loop, whichever thread constructs it.
 */
#include "framework/gui/native/CMainThreadInvoker.h"
#include "framework/gui/native/CNativeLoop.h"

namespace Vesk::GUI {

CMainThreadInvoker::CMainThreadInvoker() : COSXThreadInvoker(&Native::CNativeLoop::Main()) {}

} // namespace Vesk::GUI
