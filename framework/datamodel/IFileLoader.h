#pragma once

#include "framework/core/runtime/TTypeInfo.h"

namespace Vesk::DataModel {

// The face of a model object whose value can be read from a file (a custom property loads
// through the loader its metadata names for the file's extension). Called on the object's thread.
class IFileLoader {
public:
    // True when a value was loaded and set.
    [[nodiscard]] virtual bool Load(const char* path) = 0;
    virtual ~IFileLoader() = default;
};

} // namespace Vesk::DataModel

VESK_DECLARE_TYPE_INFO(Vesk::DataModel::IFileLoader, "IFileLoader", "{8F8BF8FC-C260-4D18-9054-A725DBF8F679}");
