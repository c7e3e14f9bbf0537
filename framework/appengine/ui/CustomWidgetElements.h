#pragma once
// Custom widget elements: a host registers an element name with a factory; the element's
// pre-parse handler lets a temporary widget record what it needs (it becomes required), the
// build handler wraps a new widget into a CCustomWidgetWrapper, sizes it from the renderer's
// preferred size and the element's "width" and "height", and queues its connection on the link
// queue, during which the widget finds its host view as "veskUI.current_widget". Main thread.
#include "framework/appengine/model/CLinkAppModel.h"
#include "framework/appengine/model/CPreProAppModel.h"
#include "framework/appengine/ui/CCustomWidgetWrapper.h"
#include "framework/appengine/ui/ICustomWidgetFactory.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::AppEngine {

class CSkinModelFactory;
class CSkinParser;
class CSkinUIElementsHandler;

// The identifier under which a custom widget finds the native widget it lives in while it connects.
inline constexpr const char* kCurrentWidgetId = "veskUI.current_widget";

// A model view (CLinkAppModel while linking, CPreProAppModel while pre-parsing, where every
// identifier asked for becomes required) with the notifier of the widget's wrapper.
template <class Model>
class TGuiConnect : public IAppGuiConnect {
public:
    template <class Source>
    TGuiConnect(Source& source, ISkinModel& model, IAppGuiNotifier* notifier) : m_model(source, model), m_notifier(notifier)
    {
    }
    Runtime::IDynamicObject* GetObject(const char* id) override { return m_model.GetObject(id); }
    System::IThreadInvoker* GetThreadInvoker() override { return m_model.GetThreadInvoker(); }
    System::ITimerProvider* GetTimerProvider() override { return m_model.GetTimerProvider(); }
    Graphics::CSkinFileAccess GetFileAccess() override { return m_model.GetFileAccess(); }
    IAppGuiNotifier* GetNotifier() override { return m_notifier; }

private:
    Model m_model;
    IAppGuiNotifier* m_notifier;
};

using CLinkGuiConnect = TGuiConnect<CLinkAppModel>;
using CPreProGuiConnect = TGuiConnect<CPreProAppModel>;

// Connects a wrapped custom widget during linking; false without a widget or when Connect fails.
class CCustomWidgetConnect : public Core::TIReturnCommand<bool> {
public:
    // Neither is owned; both outlive the command.
    CCustomWidgetConnect(CSkinModelFactory& factory, CCustomWidgetWrapper& wrapper) : m_factory(factory), m_wrapper(wrapper) {}
    bool Execute() override;

private:
    CSkinModelFactory& m_factory;
    CCustomWidgetWrapper& m_wrapper;
};

// The size the element gives a custom widget, and the attribute copy with the preferred sizes the
// element did not give.
struct SCustomWidgetSize {
    int width = 0;
    int height = 0;
    bool widthFree = false;
    bool heightFree = false;
};
[[nodiscard]] SCustomWidgetSize ComputeCustomWidgetSize(ICustomNative2DRenderer* renderer,
                                                        const Containers::IConstNamedAttributes& attributes,
                                                        Containers::CNamedAttributes& sized);

// The element handlers of one custom widget type.
bool BuildCustomWidgetElement(CSkinUIElementsHandler& handler, const ICustomWidgetFactory& factory,
                              const Containers::IConstNamedAttributes& attributes);
bool PreParseCustomWidgetElement(CSkinUIElementsHandler& handler, const ICustomWidgetFactory& factory,
                                 const Containers::IConstNamedAttributes& attributes);
// Registers the element name's handlers of one pass with the handler's parser (the factory is not
// owned and outlives the parse).
void RegisterCustomWidgetElement(CSkinUIElementsHandler& handler, const char* name, const ICustomWidgetFactory& factory,
                                 bool preParse);

} // namespace Vesk::AppEngine
