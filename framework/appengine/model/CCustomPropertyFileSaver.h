#pragma once

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IFileSaver.h"

namespace Vesk::AppEngine {

// The file saver of a read-only custom property: writes the property's current value through
// the saver its metadata factory makes for the file's extension ("wav_file_saver" for a.WAV),
// or else through "ANY_file_saver"; names compare case-insensitively. Main thread.
class CCustomPropertyFileSaver : public DataModel::IFileSaver {
public:
    // The property is not owned and must outlive the saver.
    explicit CCustomPropertyFileSaver(const DataModel::IConstCaptureCustomProperty& property) : m_property(&property) {}

    // False, without writing, when the property has no metadata factory, the path no extension of
    // at least one character, or no saver exists; otherwise the saver's own result.
    [[nodiscard]] bool Save(const char* path) override;

private:
    const DataModel::IConstCaptureCustomProperty* m_property;
};

} // namespace Vesk::AppEngine
