#pragma once

namespace Vesk::GUI {

class IWidgetBase;
class IWidget;
class IWindow;

// Creates the object's native counterpart as a child of the given parent. Main thread.
class IChildCreate {
public:
    virtual bool CreateInLightWidget(IWidgetBase* parent) = 0;
    virtual bool CreateInWidget(IWidget* parent) = 0;
    virtual bool CreateInWindow(IWindow* window) = 0;
    virtual ~IChildCreate() = default;
};

} // namespace Vesk::GUI
