#include "framework/gui/CWidgetIterator.h"
#include "framework/gui/CWidgetAdapter.h"
#include "framework/gui/native/CNativeView.h"

namespace Vesk::GUI {

CWidgetIterator::CWidgetIterator(IWidget& widget, bool includeForeign) : m_widget(widget), m_includeForeign(includeForeign) {}

CWidgetIterator::~CWidgetIterator() = default;

void CWidgetIterator::Reset()
{
    m_current = nullptr;
    m_index = -1;
}

IWidget* CWidgetIterator::Last()
{
    const auto* view = static_cast<const Native::CNativeView*>(m_widget.GetNativeHandle());
    const int count = view ? static_cast<int>(view->GetSubviews().size()) : 0;
    return MoveFrom(count - 1, -1);
}

IWidget* CWidgetIterator::AdapterFor(void* view)
{
    for (const auto& adapter : m_adapters) {
        if (adapter->GetNativeHandle() == view)
            return adapter.get();
    }
    m_adapters.push_back(std::make_unique<CWidgetAdapter>(static_cast<Native::CNativeView*>(view)));
    return m_adapters.back().get();
}

IWidget* CWidgetIterator::MoveFrom(int index, int step)
{
    m_current = nullptr;
    const auto* view = static_cast<const Native::CNativeView*>(m_widget.GetNativeHandle());
    if (!view)
        return nullptr;
    const auto& subviews = view->GetSubviews();
    const int count = static_cast<int>(subviews.size());
    for (; index >= 0 && index < count; index += step) {
        Native::CNativeView* child = subviews[static_cast<size_t>(index)];
        if (IWidget* widget = CWidgetRoot::FromView(child)) {
            m_current = widget;
        } else if (m_includeForeign) {
            m_current = AdapterFor(child);
        } else {
            continue;
        }
        m_index = index;
        return m_current;
    }
    m_index = index < 0 ? -1 : count;
    return nullptr;
}

} // namespace Vesk::GUI
