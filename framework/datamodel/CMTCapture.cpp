#include "framework/datamodel/CMTCapture.h"

namespace Vesk::DataModel {

void CMTCapture::BeginCapture()
{
    std::int32_t expected = 0;
    if (m_state.compare_exchange_strong(expected, 1))
        m_begin.Notify();
}

void CMTCapture::EndCapture()
{
    std::int32_t expected = 1;
    if (m_state.compare_exchange_strong(expected, 0))
        m_end.Notify();
}

} // namespace Vesk::DataModel
