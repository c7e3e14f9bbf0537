#pragma once
#include "framework/core/events/ICommand.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TInterfaceIdentifier.h"
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"

#include <cstring>

namespace Vesk::Serialization {

// Reads a typed record (written by CTypeSerializer) into a pointer variable of interface I. A record of
// the current object's class is read in place; another class is created through the class registry
// (with I's interface identifier) and, once its content was read, stored in the variable. The object
// the variable held before is never deleted here: the caller that gave the variable decides.
template <class I>
class TRuntimeDeSerializer : public virtual IDeSerialize {
public:
    using CreationCallback = Core::TIArgCommand<I*>;

    explicit TRuntimeDeSerializer(I** target, CreationCallback* onCreate = nullptr) : m_target(target), m_onCreate(onCreate) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        if (m_target == nullptr)
            return false;
        I*& target = *m_target;
        const bool incremental = stream.IsIncremental();
        bool isNull = false;
        const bool nullRead = stream.ReadBool("isNull", isNull);
        if (nullRead && isNull) {
            target = nullptr;
            return true;
        }
        if (!nullRead && !incremental)
            return false;

        char* type = nullptr;
        const bool typeRead = stream.ReadString("type", type) && type != nullptr;
        bool result = false;
        if (typeRead) {
            if (target != nullptr && target->GetTypeId() != nullptr && std::strcmp(target->GetTypeId(), type) == 0) {
                result = ReadContent(stream, *target, type);
            } else {
                I* created = Runtime::CreateObjectAs<I>(type);
                if (created == nullptr) {
                    target = nullptr;
                } else {
                    if (m_onCreate != nullptr)
                        m_onCreate->Execute(created);
                    if (ReadContent(stream, *created, type)) {
                        target = created;
                        result = true;
                    } else {
                        delete created;
                        target = nullptr;
                    }
                }
            }
        } else if (incremental && target != nullptr) {
            result = ReadContent(stream, *target, target->GetTypeId());
        }
        delete[] type;
        return result;
    }

private:
    static bool ReadContent(const IReadDataStream& stream, I& object, const char* typeId)
    {
        IDeSerialize& reader = object;
        if (typeId != nullptr && stream.ReadObject(CTypeSerializer::GetContentName(typeId).GetString(), reader))
            return true;
        return stream.ReadObject("content", reader);
    }

    I** m_target;
    CreationCallback* m_onCreate;
};

} // namespace Vesk::Serialization
