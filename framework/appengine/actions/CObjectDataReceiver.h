#pragma once
// What a paste into a model object accepts from the clipboard: one data type (ObjectClipboardTypes.h),
// read as text, as a file path or as the object's serialized value, as one edit of the object
// with the skin shown asleep meanwhile. Main thread.

#include <string>

#include "framework/core/core/IDisconnect.h"
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/gui/input/IClipboardDataReceiver.h"

namespace Vesk::AppEngine::GUIActions {

class CObjectDataReceiver : public GUI::IClipboardDataReceiver, public virtual Core::IDisconnect {
public:
    CObjectDataReceiver(std::string applicativeContext, std::string applicativeType);

    // Not owned; null for none. Computes the data type.
    void SetObject(Runtime::IDynamicObject* object);
    void SetAliveParam(DataModel::ICaptureParam* alive) { m_alive = alive; }
    [[nodiscard]] const std::string& GetDataType() const { return m_dataType; }

    [[nodiscard]] Containers::IConstValueIterator<const char*>* CreateTypesIterator() override;
    [[nodiscard]] bool CanReceive(System::IClipboard& clipboard) override { return CanPaste(clipboard); }
    bool Receive(System::IClipboard& clipboard) override { return LoadData(clipboard); }
    [[nodiscard]] bool CanPaste(System::IClipboard& clipboard);
    // False without an object, without matching data, or when the object refuses it.
    bool LoadData(System::IClipboard& clipboard);
    void Disconnect() override { SetObject(nullptr); }

private:
    bool LoadInto(System::IClipboard& clipboard, Runtime::IDynamicObject& object);

    std::string m_applicativeContext;
    std::string m_applicativeType;
    DataModel::ICaptureParam* m_alive = nullptr;
    Runtime::IDynamicObject* m_object = nullptr;
    std::string m_dataType;
};

} // namespace Vesk::AppEngine::GUIActions
