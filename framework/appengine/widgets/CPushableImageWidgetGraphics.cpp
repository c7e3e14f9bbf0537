/*
 * Draws the image whose index is the current state value and follows that value through a
 * listener. Invalidations of the inner drawer are relayed as this object's own. Both listeners are
 * members registered by reference, so the destructor has to remove them.
 */
#include "framework/appengine/widgets/CPushableImageWidgetGraphics.h"
#include "framework/appengine/widgets/ImageSlots.h"

namespace Vesk::DataModel::GUIWidgets {

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_state(state)
{
    m_drawer.GetCatalog().SetCount(PushableWidget::kStatesCount);
    // The listener reports later changes only, so the present state is read once here.
    m_drawer.SetCurrentImage(m_state.GetValue());
    m_state.GetValueChangedEventProvider().AddListenerRef(m_stateCommand);
    m_drawer.GetInvalidateEvent().AddListenerRef(m_relay);
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics()
{
    m_drawer.GetInvalidateEvent().RemoveListenerRef(m_relay);
    m_state.GetValueChangedEventProvider().RemoveListenerRef(m_stateCommand);
}

void CPushableImageWidgetGraphics::SetSize(const Core::C2DSize& size)
{
    m_drawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

void CPushableImageWidgetGraphics::SetImage(int index, Graphics::ISharedImageResource* image, Graphics::I2DDrawer* mask)
{
    SetCatalogImage(m_drawer.GetCatalog(), index, image, mask);
    InvalidateAll();
}

} // namespace Vesk::DataModel::GUIWidgets
