/*
 * Keeps a wrapped text drawer in step with a widget state: state changes pick the text colour,
 * while the drawer's size changes and invalidations are passed on as this object's own. Listeners
 * are hooked up in the constructor and removed in the destructor.
 */
#include "framework/appengine/widgets/CTextControlGraphics.h"

namespace Vesk::DataModel::GUIWidgets {

CTextControlGraphics::CTextControlGraphics(const Core::TIConstValue<const char*>& text,
                                           Core::TIConstValue<PushableWidget::EStateValue>& state, bool autoSize)
    : m_drawer(text, autoSize), m_state(state)
{
    m_colors.fill(Core::CColor(0, 0, 0));
    m_drawer.GetInvalidateEvent().AddListenerRef(m_forward);
    m_state.GetValueChangedEventProvider().AddListenerRef(m_stateCommand);
    m_drawer.GetSizeChangedEvent().AddListenerRef(m_sizeCommand);
    // The listeners report later changes only, so the drawer's initial size and the current
    // state's colour are taken over by hand.
    C2DGraphicsBase::SetSize(m_drawer.GetSize());
    ApplyStateColor();
}

CTextControlGraphics::~CTextControlGraphics()
{
    m_drawer.GetSizeChangedEvent().RemoveListenerRef(m_sizeCommand);
    m_state.GetValueChangedEventProvider().RemoveListenerRef(m_stateCommand);
    m_drawer.GetInvalidateEvent().RemoveListenerRef(m_forward);
}

void CTextControlGraphics::SetSize(const Core::C2DSize& size)
{
    // Negative sides become 0: -5 by 20 is stored as 0 by 20.
    const Core::C2DSize clamped{size.width < 0 ? 0 : size.width, size.height < 0 ? 0 : size.height};
    m_drawer.SetSize(clamped);
    C2DGraphicsBase::SetSize(clamped);
}

void CTextControlGraphics::SetStateColor(int index, const Core::CColor& color)
{
    if (index < 0 || index >= PushableWidget::kStatesCount)
        return;
    const Core::CColor& stored = m_colors[static_cast<size_t>(index)];
    if (stored == color)
        return;
    m_colors[static_cast<size_t>(index)] = color;
    // Reapplies the colour of the current state, so a change to another state's colour leaves the
    // text as it is.
    ApplyStateColor();
}

void CTextControlGraphics::ApplyStateColor()
{
    const int state = m_state.GetValue();
    // A state outside the table keeps the last colour instead of reading past the array.
    if (state >= 0 && state < PushableWidget::kStatesCount)
        m_drawer.SetTextColor(m_colors[static_cast<size_t>(state)]);
}

} // namespace Vesk::DataModel::GUIWidgets
