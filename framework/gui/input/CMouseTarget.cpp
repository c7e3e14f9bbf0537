/*
 * Creates the touch translator lazily, with this object as its owner.
 */
#include "framework/gui/input/CMouseTarget.h"
#include "framework/gui/input/CTouchToMouseTranslator.h"

namespace Vesk::GUI {

CMouseTarget::CMouseTarget(IMouseTarget* target) : m_target(target) {}

// Defined where CTouchToMouseTranslator is complete, as unique_ptr needs the full type to delete
// it.
CMouseTarget::~CMouseTarget() = default;

IMultiTouchTarget* CMouseTarget::GetTouchToMouseTranslator()
{
    if (!m_translator)
        m_translator = std::make_unique<CTouchToMouseTranslator>(this);
    return m_translator.get();
}

void CMouseTarget::SetTouchTranslation(bool enabled)
{
    (void)GetTouchToMouseTranslator();
    m_translator->SetEnabled(enabled);
}

} // namespace Vesk::GUI
