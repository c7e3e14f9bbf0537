/*
 * Builds the skin elements whose widgets come from registered factories. RegisterCustomWidgetTypes
 * ties each type name to a start command that works in one of two modes. The pre-parse mode
 * creates a throwaway widget and connects it once against the model's required set. The build mode
 * wraps a lasting widget, sizes it, attaches it and queues a link command that connects it later.
 * The factories sit behind shared pointers, so several handlers can use the same types.
 */
#include "framework/appengine/ui/CustomWidgetElements.h"

#include <typeinfo>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/core/core/TOwnership.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/gui/IWidget.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace Vesk::AppEngine {

namespace {

// The IWidget face id of "veskUI.current_widget" (as of "veskUI.widget").
constexpr const char* kWidgetFaceId = "{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}";

// A number attribute; -1 when absent or not a number.
int ReadSize(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    const char* text = attributes.GetValue(name);
    if (text == nullptr || *text == '\0')
        return -1;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The parse stops at the first character that is no number, so "120px" gives 120, while "abc",
    // NaN and anything beyond a billion give -1. The bound also keeps the cast below within the
    // range of int; 12.9 is cut to 12.
    if (end == text || value != value || value > 1e9 || value < -1e9)
        return -1;
    return static_cast<int>(value);
}

void CopyAttributes(const Containers::IConstNamedAttributes& from, Containers::CNamedAttributes& to)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(from.NewNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(from.NewValuesIterator());
    // Names and values come from two iterators advanced in step, so each name pairs with the value
    // at the same place.
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        to.SetValue(names->GetValue(), values->GetValue());
}

// Holds plain references, so the handler and the factory must outlive the command.
class CBuildCommand : public StartElementCommand {
public:
    CBuildCommand(CSkinUIElementsHandler& handler, const ICustomWidgetFactory& factory, bool preParse)
        : m_handler(handler), m_factory(factory), m_preParse(preParse)
    {
    }
    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        return m_preParse ? PreParseCustomWidgetElement(m_handler, m_factory, attributes)
                          : BuildCustomWidgetElement(m_handler, m_factory, attributes);
    }

private:
    CSkinUIElementsHandler& m_handler;
    const ICustomWidgetFactory& m_factory;
    bool m_preParse;
};

class CEndCommand : public EndElementCommand {
public:
    explicit CEndCommand(CSkinUIElementsHandler& handler) : m_handler(handler) {}
    bool Execute() override { return m_handler.DefaultEndElement(); }

private:
    CSkinUIElementsHandler& m_handler;
};

} // namespace

// Connects the widget to the skin's objects. For the length of the call, the host widget is
// published under kCurrentWidgetId and the factory's message log is set on the widget; both are
// undone afterwards, whether or not the connection succeeded.
bool CCustomWidgetConnect::Execute()
{
    ICustomWidget* widget = m_wrapper.GetCustomWidget();
    if (widget == nullptr)
        return false;
    IAppObjectsDictionary& objects = m_factory.GetSkinModel().GetObjects();
    bool published = false;
    if (GUI::IWidget* host = m_wrapper.GetHostWidget()) {
        auto* face = new Runtime::CDynamicObject();
        (void)face->AddMemberPointer<GUI::IWidget>(host, kWidgetFaceId, false);
        // Remembers whether the add succeeded, so that the removal below takes back only an entry
        // made here.
        published = objects.Add(kCurrentWidgetId, face, true);
    }
    CLinkGuiConnect connect(m_factory.GetObjectsDictionary(), m_factory.GetSkinModel(), &m_wrapper);
    Core::IMessageLog* previous = widget->SetMessageLog(m_factory.GetMessageLog());
    const bool connected = widget->Connect(connect);
    (void)widget->SetMessageLog(previous);
    if (published)
        objects.Remove(kCurrentWidgetId);
    return connected;
}

// Settles the size from the attributes first and the renderer's preference second, and fills sized
// with a copy of the attributes completed by the preferred size. With a preferred width of 120 and
// no width attribute, both the result and sized get 120. A preferred width of -1 marks the width
// as free: an attribute of 50 still gives 50, and without one the result is 0 and sized gets no
// width. No renderer counts as a preference of 0, which is not free.
SCustomWidgetSize ComputeCustomWidgetSize(ICustomNative2DRenderer* renderer, const Containers::IConstNamedAttributes& attributes,
                                          Containers::CNamedAttributes& sized)
{
    CopyAttributes(attributes, sized);
    const int preferredWidth = renderer != nullptr ? renderer->GetWidth() : 0;
    const int preferredHeight = renderer != nullptr ? renderer->GetHeight() : 0;
    SCustomWidgetSize size;
    size.width = ReadSize(attributes, "width");
    size.height = ReadSize(attributes, "height");
    if (size.width == -1)
        size.width = preferredWidth;
    if (size.height == -1)
        size.height = preferredHeight;
    // Tests for the attribute itself, not its parsed value: an unreadable width stays in sized as
    // written, while size.width falls back to the preference.
    if (attributes.GetValue("width") == nullptr && preferredWidth != -1)
        sized.SetValue("width", std::to_string(preferredWidth).c_str());
    if (attributes.GetValue("height") == nullptr && preferredHeight != -1)
        sized.SetValue("height", std::to_string(preferredHeight).c_str());
    size.widthFree = preferredWidth == -1;
    size.heightFree = preferredHeight == -1;
    // A -1 left over from a free dimension, or a negative attribute, ends as 0.
    size.width = std::max(size.width, 0);
    size.height = std::max(size.height, 0);
    return size;
}

// Carries on after a failed style or a null widget, so the wrapper is still attached and
// registered for disconnection; the failures show only in the result.
bool BuildCustomWidgetElement(CSkinUIElementsHandler& handler, const ICustomWidgetFactory& factory,
                              const Containers::IConstNamedAttributes& attributes)
{
    bool result = handler.BeginElementStyle(attributes, false);
    ICustomWidget* widget = factory.CreateWidget(attributes);
    auto* wrapper = new CCustomWidgetWrapper(widget);
    CSkinModelFactory& model = handler.GetModelFactory();
    // Only queued here: the widget is connected when the model runs its link commands, not while
    // the element is being read.
    model.QueueLinkCommand(new CCustomWidgetConnect(model, *wrapper));
    Containers::CNamedAttributes sized;
    const SCustomWidgetSize size = ComputeCustomWidgetSize(widget ? widget->GetNativeRenderer() : nullptr, attributes, sized);
    wrapper->GetGraphics().SetSize({size.width, size.height});
    const bool mouse = widget != nullptr && widget->GetMouseHandler() != nullptr;
    // The call stands before && result so that the attachment happens even if the style failed.
    result = handler.AttachLightWidget(wrapper, sized, mouse, true, size.widthFree, size.heightFree, true) && result;
    handler.GetSkinData().GetModel().AddDisconnectable(wrapper, 0);
    return result;
}

// A dry run of the connection, made only for what it leaves in the required set. The outcome of
// Connect is ignored, and false means just that the factory gave no widget.
bool PreParseCustomWidgetElement(CSkinUIElementsHandler& handler, const ICustomWidgetFactory& factory,
                                 const Containers::IConstNamedAttributes& attributes)
{
    (void)handler.PreParseCommon(attributes);
    ICustomWidget* widget = factory.CreateWidget(attributes);
    if (widget == nullptr)
        return false;
    CCustomWidgetWrapper temporary(widget);
    CSkinModelFactory& model = handler.GetModelFactory();
    CPreProGuiConnect connect(model.GetRequiredSet(), model.GetSkinModel(), &temporary);
    // Silences the widget during the trial, so a connection that fails here logs nothing through
    // it.
    Core::IMessageLog* previous = widget->SetMessageLog(nullptr);
    (void)widget->Connect(connect);
    // The wrapper lives on the stack, so the widget has to let go of its connections before this
    // function returns.
    widget->Disconnect();
    (void)widget->SetMessageLog(previous);
    return true;
}

bool CSkinUIElementsHandler::AddCustomWidgetType(const char* name, const ICustomWidgetFactory* factory, bool owned)
{
    // Takes hold of the factory before the checks, so an owned one is deleted even when the
    // registration is refused for an empty or duplicate name. One that is not owned is never
    // deleted here.
    std::shared_ptr<const ICustomWidgetFactory> held(factory, [owned](const ICustomWidgetFactory* f) {
        if (owned)
            delete f;
    });
    if (factory == nullptr || name == nullptr || *name == '\0')
        return false;
    for (const CCustomWidgetParser& type : m_customWidgetTypes)
        if (type.name == name)
            return false;
    m_customWidgetTypes.push_back(CCustomWidgetParser{name, std::move(held)});
    return true;
}

std::string CSkinUIElementsHandler::DescribeCustomWidgetTypes() const
{
    std::string text;
    for (const CCustomWidgetParser& type : m_customWidgetTypes) {
        // Through the reference, typeid yields the concrete factory class; the text of its name
        // depends on the compiler.
        const auto& factory = *type.factory;
        text.append(type.name).append(1, ' ').append(typeid(factory).name()).append(1, '\n');
    }
    return text;
}

void CSkinUIElementsHandler::ShareCustomWidgetTypes(const CSkinUIElementsHandler& source)
{
    // Copied entries share their factories, so an owned one lives until the last list holding it
    // is gone.
    m_customWidgetTypes.insert(m_customWidgetTypes.end(), source.m_customWidgetTypes.begin(), source.m_customWidgetTypes.end());
}

void CSkinUIElementsHandler::RegisterCustomWidgetTypes(bool preParse)
{
    for (const CCustomWidgetParser& type : m_customWidgetTypes)
        RegisterCustomWidgetElement(*this, type.name.c_str(), *type.factory, preParse);
}

void RegisterCustomWidgetElement(CSkinUIElementsHandler& handler, const char* name, const ICustomWidgetFactory& factory,
                                 bool preParse)
{
    (void)handler.GetParser().SetStartElementHandler(name, new CBuildCommand(handler, factory, preParse));
    // The pre-parse pass opens no element style, so it needs no matching end command.
    if (!preParse)
        (void)handler.GetParser().SetEndElementHandler(name, new CEndCommand(handler));
}

} // namespace Vesk::AppEngine
