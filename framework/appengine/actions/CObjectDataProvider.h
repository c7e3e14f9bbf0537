#pragma once
// What a copy of a model object offers the clipboard: one data type (ObjectClipboardTypes.h) and
// the object's text, path or serialized value under it. Main thread.

#include <string>

#include "framework/core/core/IDisconnect.h"
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/gui/input/IClipboardDataProvider.h"

namespace Vesk::AppEngine {

class CObjectDataProvider : public GUI::IClipboardDataProvider, public virtual Core::IDisconnect {
public:
    CObjectDataProvider(std::string applicativeContext, std::string applicativeType);

    // Not owned; null for none. Computes the data type.
    void SetObject(Runtime::IDynamicObject* object);
    [[nodiscard]] const std::string& GetDataType() const { return m_dataType; }

    [[nodiscard]] Containers::IConstValueIterator<const char*>* CreateTypesIterator() override;
    bool ProvideData(System::IClipboard& clipboard, const char* type) override { return SaveDataForType(clipboard, type); }
    // False without an object or for another type (null: the data type).
    bool SaveDataForType(System::IClipboard& clipboard, const char* type);
    void Disconnect() override { SetObject(nullptr); }

private:
    std::string m_applicativeContext;
    std::string m_applicativeType;
    Runtime::IDynamicObject* m_object = nullptr;
    std::string m_dataType;
};

} // namespace Vesk::AppEngine
