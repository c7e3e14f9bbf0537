#pragma once

#include <string>
#include <vector>

#include "framework/datamodel/objects/IParamInfo.h"
#include "platform/audiounit/AudioUnit.h"

namespace Vesk::Audio::AUHost {

// Texts of one Audio Unit parameter: its value strings (indexed from the minimum), else the
// unit's own conversion, else the default number forms of the value type in the "C" locale.
// Any thread.
class CAUParamValueToText : public DataModel::Objects::IParamValueToText {
public:
    CAUParamValueToText(Platform::AU::AudioUnit unit, Platform::AU::AudioUnitParameterID id, uint32_t valueType, double minimum,
                        std::vector<std::string> valueStrings);

    // The caller frees the text with delete[].
    char* ValueToText(double value) const override;
    bool TextToValue(const char* text, double& value) const override;
    IParamValueToText* Clone() const override;

    // The default forms: "%.0f" for boolean and integer values, "%.2f" otherwise; parsing an
    // integer, a real number, or for booleans also "true"/"yes" and "false"/"no".
    [[nodiscard]] static std::string DefaultText(uint32_t valueType, double value);
    [[nodiscard]] static bool DefaultParse(uint32_t valueType, const char* text, double& value);

private:
    [[nodiscard]] bool UnitText(double value, std::string& text) const;

    Platform::AU::AudioUnit m_unit;
    Platform::AU::AudioUnitParameterID m_id;
    uint32_t m_valueType;
    double m_minimum;
    std::vector<std::string> m_valueStrings;
};

} // namespace Vesk::Audio::AUHost
