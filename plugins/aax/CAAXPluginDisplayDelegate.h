#pragma once

#include <memory>
#include <string>

#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/IParamValueToText.h"

namespace VeskExt::AAXPlugin {

// How a host shows and parses the real values of one parameter: a copy of the parameter's
// value-to-text converter and its unit. Any thread.
class CAAXPluginDisplayDelegate {
public:
    explicit CAAXPluginDisplayDelegate(const Vesk::DataModel::Objects::IConstParamInfo& info);

    // The converter's text, then " " and the unit when there is one; shortened to maxLength
    // characters when maxLength is above 0.
    [[nodiscard]] std::string ValueToText(double value, int maxLength = 0) const;
    // False when the converter does not understand the text.
    [[nodiscard]] bool TextToValue(const char* text, double& value) const;

private:
    std::unique_ptr<Vesk::DataModel::Objects::IParamValueToText> m_converter;
    std::string m_unit;
};

} // namespace VeskExt::AAXPlugin
