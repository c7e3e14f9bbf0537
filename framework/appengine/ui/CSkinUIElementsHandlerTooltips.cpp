// TOOLTIP and PARAM_TOOLTIP: a tooltip for the widget of the enclosing element, showing a fixed
// text, a string object or a parameter's value text. One tooltip object serves every light widget
// of one native view: the first tooltip element of the view makes it (owned by the skin data) and
// leaves it on its container frame, from where later elements add their areas to it.

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/ISkinWidgetOpenList.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/datamodel/CCaptureText.h"
#include "framework/datamodel/controls/CBaseParamTextViewer.h"
#include "framework/datamodel/controls/CBaseStringViewer.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/controls/CTooltipBase.h"
#include "framework/gui/light/ILightWidget.h"
#include "framework/gui/windows/IWindow.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

// Opens a skin's tooltip on the innermost light widget, native widget or window of its element.
// Owned by the open list; a light widget without a host yet keeps its area for later.
class CTooltipOpenCommand : public Core::TIReturnCommand<bool> {
public:
    CTooltipOpenCommand(GUI::Widgets::CTooltipBase* tooltip, const CSkinUIElementsHandler::SFrame& frame)
        : m_tooltip(tooltip), m_frame(frame)
    {
    }
    bool Execute() override
    {
        if (m_frame.lightWidget != nullptr)
            (void)m_tooltip->CreateInLightWidget(m_frame.lightWidget);
        else if (m_frame.widget != nullptr)
            (void)m_tooltip->CreateInWidget(m_frame.widget);
        else if (m_frame.window != nullptr)
            (void)m_tooltip->CreateInWindow(m_frame.window);
        return true;
    }

private:
    GUI::Widgets::CTooltipBase* m_tooltip;
    CSkinUIElementsHandler::SFrame m_frame;
};

} // namespace

void CSkinUIElementsHandler::AttachTooltip(Core::TIConstValue<const char*>* text, const IConstNamedAttributes& attributes)
{
    const bool balloon = Containers::AttributeEquals(attributes, "tip_style", "balloon");
    const SFrame& frame = GetContainerFrame();
    if (frame.tooltip != nullptr && frame.lightWidget != nullptr && !Containers::IsAttributeFalse(attributes, "shared")) {
        (void)frame.tooltip->AddArea(frame.lightWidget, text, true);
        return;
    }
    auto* tooltip = new GUI::Widgets::CTooltipBase(text, balloon, true);
    m_skinData->AddSystemObject(tooltip);
    // Nothing opens while only the model is built.
    if (!m_modelFactory->IsPreCompilation()) {
        ISkinWidgetOpenList* list = GetOpenList();
        (list != nullptr ? *list : m_skinData->GetOpenList()).AddCommand(new CTooltipOpenCommand(tooltip, frame));
    }
    if (!m_containerFrames.empty())
        m_containerFrames.back().tooltip = tooltip;
}

bool CSkinUIElementsHandler::OnTooltipStart(const IConstNamedAttributes& attributes)
{
    if (attributes.GetValue("string_id") != nullptr) {
        auto* viewer = new DataModel::Controls::CStringViewer();
        ConnectViewer("string_id", *viewer, attributes, "");
        AttachTooltip(viewer, attributes);
        return true;
    }
    const char* text = attributes.GetValue("text");
    AttachTooltip(new DataModel::CCaptureText(text != nullptr ? text : ""), attributes);
    return true;
}

bool CSkinUIElementsHandler::OnParamTooltipStart(const IConstNamedAttributes& attributes)
{
    auto* viewer = new DataModel::Controls::CParamTextViewer();
    ConnectWidget<const DataModel::IConstCaptureParam>(*viewer, viewer, attributes, "param_id");
    const bool result = CModelAttributeGroups(*m_modelFactory).ReadContentAttributes(viewer->GetConverter(), attributes, "");
    AttachTooltip(viewer, attributes);
    return result;
}

} // namespace Vesk::AppEngine
