/*
 * Maps list indices evenly onto parameter positions from 0 to 1 and back. Mapping or text format
 * changes rebuild the items, while position changes only move the selection. User choices come
 * back through the nested handler, whose enabled flag Rebuild clears so that its own filling and
 * selecting cannot write to the parameter.
 */
#include "framework/appengine/widgets/CGUISysParamDropDownList.h"
#include "framework/appengine/widgets/ListedPositions.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include <cmath>
#include <memory>

namespace Vesk::DataModel::GUIWidgets {

CGUISysParamDropDownList::CGUISysParamDropDownList(ICaptureParam* parameter, bool fillFromParam)
    : m_control(parameter), m_textViewer(parameter), m_fillFromParam(fillFromParam)
{
    m_control.GetMappingChangedEvent().AddListenerRef(m_rebuild);
    m_textViewer.GetConverter().GetEventProvider().AddListenerRef(m_rebuild);
    m_control.GetPositionChangedEvent().AddListenerRef(m_update);
}

CGUISysParamDropDownList::~CGUISysParamDropDownList()
{
    Destroy();
    m_control.GetPositionChangedEvent().RemoveListenerRef(m_update);
    m_textViewer.GetConverter().GetEventProvider().RemoveListenerRef(m_rebuild);
    m_control.GetMappingChangedEvent().RemoveListenerRef(m_rebuild);
}

bool CGUISysParamDropDownList::CreateInWidget(GUI::IWidget* parent)
{
    if (!CDropDownListWidgetBase::CreateInWidget(parent))
        return false;
    // Rebuild does nothing until the widget is created, so the first fill has to wait until here.
    Rebuild();
    return true;
}

void CGUISysParamDropDownList::Rebuild()
{
    if (!m_fillFromParam || !IsCreated())
        return;
    const double positions = m_control.GetVisiblePositionsCount();
    // Tested before the cast to int: NaN, negative counts and counts above the limit leave the
    // present items untouched.
    if (!(positions >= 1.0 && positions <= kMaxListedPositions))
        return;
    const int count = static_cast<int>(positions);
    // The former flag is restored afterwards, so a handler that was already disabled stays
    // disabled.
    const bool wasEnabled = m_handler.enabled;
    m_handler.enabled = false;
    AddItems(count);
    // Picks the nearest item: with five items, position 0.6 gives 4 * 0.6 + 0.5 = 2.9, which
    // truncates to index 2.
    SelectItem(static_cast<int>(std::trunc((count - 1) * m_control.GetPosition() + 0.5)));
    m_handler.enabled = wasEnabled;
}

void CGUISysParamDropDownList::AddItems(int count)
{
    RemoveAllItems();
    // Each text is formatted from a scratch parameter carrying a copy of the description, so
    // listing the values never moves the real one.
    Objects::CCaptureParam scratch;
    if (const ICaptureParam* parameter = m_control.GetParam())
        scratch.GetInfoRecord().CopyFrom(parameter->GetInfo());
    for (int i = 0; i < count; ++i) {
        // A single item stands for position 0 and avoids a division by zero.
        const double position = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        scratch.SetValue(m_control.PositionToValue(position));
        // The formatted text is an array owned here and released on each pass; null becomes an
        // empty item.
        const std::unique_ptr<char[]> text(m_textViewer.GetConverter().FormatParam(scratch));
        (void)AddItem(text ? text.get() : "");
    }
}

void CGUISysParamDropDownList::UpdateFromParam()
{
    const int count = GetItemCount();
    if (count > 0)
        SelectItem(static_cast<int>(std::trunc((count - 1) * m_control.GetPosition() + 0.5)));
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnBeginChange()
{
    if (enabled)
        m_list.GetControl().BeginCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionChanged(int index)
{
    if (!enabled)
        return;
    const int count = m_list.GetItemCount();
    if (count > 0) {
        // Inverse of the selection formula: index 3 of five items sets position 0.75.
        m_list.GetControl().SetPosition(count > 1 ? static_cast<double>(index) / (count - 1) : 0.0);
        m_list.GetControl().EndCapture();
    }
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnEndChange()
{
    if (enabled)
        m_list.GetControl().EndCapture();
}

} // namespace Vesk::DataModel::GUIWidgets
