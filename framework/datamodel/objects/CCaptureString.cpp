/*
 * Stores a text only when it differs from the current one, and reports whether anything was
 * stored.
 */
#include "framework/datamodel/objects/CCaptureString.h"

namespace Vesk::DataModel::Objects {

CCaptureString::CCaptureString(const char* text)
{
    // A StoreValue call here would not reach a derived override.
    m_value.Set(text != nullptr ? text : "");
}

CCaptureString::~CCaptureString() = default;

bool CCaptureString::DoSetValue(const char* text)
{
    if (StringEquals()(GetCurrentValue(), text))
        return false;
    return StoreValue(text);
}

bool CCaptureString::StoreValue(const char* text)
{
    return m_value.Set(text);
}

} // namespace Vesk::DataModel::Objects
