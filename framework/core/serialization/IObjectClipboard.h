#pragma once
// Copies serializable objects to the clipboard as XML documents under a
// private format whose name carries the object's kind, and pastes them back.
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/ITypeSerializable.h"

namespace Vesk::Serialization {

class IObjectClipboard {
public:
    virtual bool Clear() = 0;
    // Stores the object's class identifier with it; the kind is dataType, or the class identifier.
    virtual bool Copy(const ITypeSerializable& object, const char* dataType, const char* clipboardName) = 0;
    // Stores no class identifier; the kind is dataType.
    virtual bool Copy(const ISerialize& object, const char* dataType, const char* clipboardName) = 0;
    virtual bool CanPaste(const char* dataType, const char* clipboardName) = 0;
    virtual bool CanPasteAs(const char* interfaceId, const char* clipboardName) = 0;
    virtual bool Paste(IDeSerialize& object, const char* dataType, const char* clipboardName) = 0;
    // A new, empty object of the copied class seen as the interface (the caller
    // fills it with Paste and owns it), or null.
    virtual void* CreatePasteObject(const char* interfaceId, const char* clipboardName) = 0;
    virtual ~IObjectClipboard() = default;
};

} // namespace Vesk::Serialization
