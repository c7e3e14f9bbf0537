#pragma once
// The view of a skin that a custom widget connects through: the model view of custom actions and
// the notifier of the widget's wrapper. Main thread.
#include "framework/appengine/model/IAppModelConnect.h"
#include "framework/appengine/ui/IAppGuiNotifier.h"

namespace Vesk::AppEngine {

class IAppGuiConnect : public IAppModelConnect {
public:
    [[nodiscard]] virtual IAppGuiNotifier* GetNotifier() = 0;
};

} // namespace Vesk::AppEngine
