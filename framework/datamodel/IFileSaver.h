#pragma once

#include "framework/core/runtime/TTypeInfo.h"

namespace Vesk::DataModel {

// The face of a model object whose current value can be written to a file of a format that the
// object chooses (a custom property saves through the saver its metadata names for the file's
// extension). Called on the object's thread.
class IFileSaver {
public:
    // True when the file was written.
    [[nodiscard]] virtual bool Save(const char* path) = 0;
    virtual ~IFileSaver() = default;
};

} // namespace Vesk::DataModel

VESK_DECLARE_TYPE_INFO(Vesk::DataModel::IFileSaver, "IFileSaver", "{E706244D-E092-4670-BF22-3556D6B36683}");
