/*
 * Turns parameter values into display text and back through a cloned converter, so the parameter's
 * own converter is not needed after construction.
 */
#include "plugins/aax/CAAXPluginDisplayDelegate.h"

#include <cstdio>

#include "framework/graphics/TextAbbreviation.h"

namespace VeskExt::AAXPlugin {

CAAXPluginDisplayDelegate::CAAXPluginDisplayDelegate(const Vesk::DataModel::Objects::IConstParamInfo& info)
    : m_converter(info.GetValueToText() != nullptr ? info.GetValueToText()->Clone() : nullptr),
      m_unit(info.GetUnit() != nullptr ? info.GetUnit() : "")
{
}

std::string CAAXPluginDisplayDelegate::ValueToText(double value, int maxLength) const
{
    std::string text;
    if (m_converter != nullptr) {
        // The converter returns a new array that the caller must delete. A null result leaves the
        // text empty rather than falling back to the plain number.
        std::unique_ptr<char[]> made(m_converter->ValueToText(value));
        if (made != nullptr)
            text = made.get();
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        text = buffer;
    }
    if (!m_unit.empty())
        text += " " + m_unit;
    // The unit counts towards the limit, since shortening comes after it is appended.
    if (maxLength > 0 && static_cast<int>(text.size()) > maxLength)
        text = Vesk::Graphics::Abbreviate(text, maxLength, true);
    return text;
}

bool CAAXPluginDisplayDelegate::TextToValue(const char* text, double& value) const
{
    // Without a converter no text is accepted, and null text never reaches the converter.
    return m_converter != nullptr && text != nullptr && m_converter->TextToValue(text, value);
}

} // namespace VeskExt::AAXPlugin
