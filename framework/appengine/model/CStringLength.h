#pragma once

#include <cstring>

#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/IStringInfo.h"

namespace Vesk::AppEngine {

// The length in bytes of a string object's current text (0 without text), for the ".length"
// sub-object. Holds the string, not owned. The string's thread.
class CStringLength {
public:
    explicit CStringLength(const DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>& string)
        : m_string(string)
    {
    }
    [[nodiscard]] int GetLength() const
    {
        const char* text = m_string.GetValue();
        return text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
    }

private:
    const DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>& m_string;
};

} // namespace Vesk::AppEngine
