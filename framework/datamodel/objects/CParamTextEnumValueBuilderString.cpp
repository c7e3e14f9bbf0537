#include "framework/datamodel/objects/CParamTextEnumValueBuilderString.h"

#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::DataModel::Objects {

CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo* record, IParamValueToText* fallback)
    : CCaptureString(nullptr), m_listConverter(nullptr, 0, false), m_fallback(fallback), m_record(record),
      m_recordListener(this, &CParamTextEnumValueBuilderString::OnRecordChanged)
{
    if (m_record == nullptr)
        return;
    if (m_fallback != nullptr)
        m_record->SetValueToText(m_fallback, false);
    m_record->GetEventProvider().AddListenerRef(m_recordListener);
}

CParamTextEnumValueBuilderString::~CParamTextEnumValueBuilderString()
{
    Disconnect();
    delete m_fallback;
}

void CParamTextEnumValueBuilderString::Disconnect()
{
    if (m_record == nullptr)
        return;
    m_record->GetEventProvider().RemoveListenerRef(m_recordListener);
    m_record = nullptr;
}

bool CParamTextEnumValueBuilderString::StoreValue(const char* text)
{
    if (!CCaptureString::StoreValue(text))
        return false;
    Update();
    return true;
}

std::int32_t CParamTextEnumValueBuilderString::RoundedMin() const
{
    const double min = m_record->GetMin();
    return NumberText::SaturateToInt32(min >= 0.0 ? min + 0.5 : min - 0.5);
}

void CParamTextEnumValueBuilderString::Update()
{
    if (m_record == nullptr)
        return;
    const char* list = GetCurrentValue();
    const std::int32_t first = RoundedMin();
    m_listConverter.SetItems(list, first);
    if ((list == nullptr || *list == '\0') && m_fallback != nullptr) {
        m_record->SetValueToText(m_fallback, false);
        return;
    }
    // Keep the maximum in step with the converter's items: one whole value per item.
    std::int64_t separators = 0;
    for (const char* p = list; p != nullptr && *p != '\0'; ++p)
        separators += *p == ';' ? 1 : 0;
    m_record->SetValueToText(&m_listConverter, false);
    m_record->SetMax(static_cast<double>(separators) + static_cast<double>(first));
}

void CParamTextEnumValueBuilderString::OnRecordChanged()
{
    if (m_record == nullptr)
        return;
    const std::int32_t first = RoundedMin();
    if (first != m_listConverter.GetFirstValue())
        m_listConverter.SetItems(GetCurrentValue(), first);
}

void CParamTextEnumValueBuilderString::SetOutOfBoundsText(const char* text)
{
    m_listConverter.SetOutOfBoundsText(text);
    Update();
}

void CParamTextEnumValueBuilderString::SetCaseSensitive(bool caseSensitive)
{
    m_listConverter.SetCaseSensitive(caseSensitive);
}

} // namespace Vesk::DataModel::Objects
