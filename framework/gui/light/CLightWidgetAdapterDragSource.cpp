/*
 * Carries a drag from the native view to one light widget's own drag source. BeginDrag picks the
 * widget and source under the press, and the other drag calls go to that pair until EndDrag or
 * ForgetWidget clears it. Without a pair they answer null, false or no operation.
 */
#include "framework/gui/light/CLightWidgetAdapterDragSource.h"
#include "framework/gui/light/CTranslatedMouseEvent.h"
#include "framework/gui/light/ILightWidget.h"
#include "framework/gui/light/LightWidgetSearch.h"

using namespace Vesk;
using namespace Vesk::GUI;

Containers::IConstValueIterator<const char*>* CLightWidgetAdapterDragSource::CreateTypesIterator()
{
    return m_source ? m_source->CreateTypesIterator() : nullptr;
}

bool CLightWidgetAdapterDragSource::ProvideData(System::IClipboard& clipboard, const char* type)
{
    return m_source && m_source->ProvideData(clipboard, type);
}

// Only a probe: the source found goes into a local, so a running drag keeps its pair.
bool CLightWidgetAdapterDragSource::CanDragFrom(Core::C2DPoint point)
{
    IDragDropSource* source = nullptr;
    return FindDragSourceAt(m_root, point, source) != nullptr;
}

Graphics::I2DGraphics* CLightWidgetAdapterDragSource::GetDragGraphics()
{
    return m_source ? m_source->GetDragGraphics() : nullptr;
}

// Shifts the source's offset by the widget's place in the host: (3, 4) in a widget at (20, 10)
// gives (23, 14).
Core::C2DPoint CLightWidgetAdapterDragSource::GetDragImageOffset()
{
    const Core::C2DPoint source = m_source ? m_source->GetDragImageOffset() : Core::C2DPoint();
    const Core::C2DPoint widget = m_widget ? m_widget->GetPositionInHost() : Core::C2DPoint();
    return {source.x + widget.x, source.y + widget.y};
}

bool CLightWidgetAdapterDragSource::HasDataType(const char* type)
{
    return m_source && m_source->HasDataType(type);
}

int CLightWidgetAdapterDragSource::BeginDrag(Core::C2DPoint mouseDownPoint, const IMouseEvent& event)
{
    // The pair is stored before the source is called, so queries made while it starts the drag
    // already reach it. A press at (50, 40) on a widget at (20, 10) arrives as (30, 30).
    m_widget = FindDragSourceAt(m_root, mouseDownPoint, m_source);
    if (!m_widget || !m_source)
        return DragDrop::kNone;
    const Core::C2DPoint host = m_widget->GetPositionInHost();
    const Private::CTranslatedMouseEvent translated(event, {-host.x, -host.y});
    return m_source->BeginDrag({mouseDownPoint.x - host.x, mouseDownPoint.y - host.y}, translated);
}

bool CLightWidgetAdapterDragSource::SetDragOperation(DragDropOperation operation)
{
    return m_source && m_source->SetDragOperation(operation);
}

void CLightWidgetAdapterDragSource::EndDrag(DragDropOperation operation)
{
    if (m_source)
        m_source->EndDrag(operation);
    m_source = nullptr;
    m_widget = nullptr;
}

void CLightWidgetAdapterDragSource::ForgetWidget(ILightWidget* widget)
{
    // The pointers do not own anything, so removing an ancestor must clear them as well.
    if (m_widget && IsInSubtree(m_widget, widget)) {
        m_source = nullptr;
        m_widget = nullptr;
    }
}
