#pragma once
// What a host registers under an element name to supply custom widgets. Main thread.
#include "framework/appengine/ui/ICustomWidget.h"
#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::AppEngine {

class ICustomWidgetFactory {
public:
    // Answers the previous log.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    // A new widget the caller owns, or null.
    [[nodiscard]] virtual ICustomWidget* CreateWidget(const Containers::IConstNamedAttributes& attributes) const = 0;
    virtual ~ICustomWidgetFactory() = default;
};

} // namespace Vesk::AppEngine
