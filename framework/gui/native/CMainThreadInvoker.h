#pragma once
#include "framework/gui/native/COSXThreadInvoker.h"

namespace Vesk::GUI {

// The invoker bound to the main thread's loop for good.
class CMainThreadInvoker : public COSXThreadInvoker {
public:
    CMainThreadInvoker();
};

} // namespace Vesk::GUI
