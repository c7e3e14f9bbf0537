#include "framework/datamodel/objects/CMultipleCaptureStringLink.h"

#include <cstring>
#include <string>

namespace Vesk::DataModel::Objects {

void CMultipleCaptureStringLink::Update(IConstCaptureString*)
{
    std::string text;
    bool first = true;
    for (const CItem& item : m_sources) {
        if (!first)
            text += m_separator.GetString();
        first = false;
        if (const char* value = item.source->GetValue())
            text += value;
    }
    for (ICaptureString* target : m_targets)
        target->SetValue(text.c_str());
}

void CMultipleCaptureStringLink::SetSeparator(const char* separator)
{
    const char* text = separator != nullptr ? separator : "";
    if (std::strcmp(text, m_separator.GetString()) == 0)
        return;
    m_separator = text;
    if (UpdatesFromSetters())
        Update(nullptr);
}

} // namespace Vesk::DataModel::Objects
