#pragma once
#include "framework/core/core/CCharString.h"
#include "framework/core/core/OwnedPtr.h"
#include "framework/core/core/RefCountItem.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/StreamText.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"

namespace Vesk::Serialization {

// A serializable record of a name and a polymorphic object of interface I, stored as a typed record
// under "value". The object and the creation command (told of every object that reading creates) are
// held in shared reference-counted holders: copies of the record share both.
template <class I>
class TSerializableNamedTypedPointer : public virtual ISerializable {
public:
    using Command = Core::TIArgCommand<I*>;
    using ObjectHolder = Core::RefCountItem<I*, Core::OwnedPtr<I>>;
    using CommandHolder = Core::RefCountItem<Command*, Core::OwnedPtr<Command>>;

    TSerializableNamedTypedPointer() : m_object(new ObjectHolder()), m_command(new CommandHolder()) {}
    // Takes ownership of the object and of the command (both may be null).
    TSerializableNamedTypedPointer(const char* name, I* object, Command* command = nullptr)
        : m_name(name), m_object(new ObjectHolder(object)), m_command(new CommandHolder(command))
    {
    }
    TSerializableNamedTypedPointer(const TSerializableNamedTypedPointer& other)
        : m_name(other.m_name), m_object(other.m_object), m_command(other.m_command)
    {
        m_object->AddRef();
        m_command->AddRef();
    }
    TSerializableNamedTypedPointer& operator=(const TSerializableNamedTypedPointer& other)
    {
        if (this != &other) {
            other.m_object->AddRef();
            other.m_command->AddRef();
            m_object->Release();
            m_command->Release();
            m_name = other.m_name;
            m_object = other.m_object;
            m_command = other.m_command;
        }
        return *this;
    }
    ~TSerializableNamedTypedPointer() override
    {
        m_object->Release();
        m_command->Release();
    }

    const char* GetName() const { return m_name.GetString(); }
    void SetName(const char* name) { m_name.AssignText(name); }
    I* GetObject() const { return m_object->GetConst(); }
    Command* GetCommand() const { return m_command->GetConst(); }
    ObjectHolder& GetObjectHolder() const { return *m_object; }
    CommandHolder& GetCommandHolder() const { return *m_command; }
    // Takes ownership of the command (null allowed); copies made earlier keep the previous one.
    void SetCommand(Command* command)
    {
        CommandHolder* fresh = new CommandHolder(command);
        m_command->Release();
        m_command = fresh;
    }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", m_name.GetString());
        const CTypeSerializer writer(GetObject());
        const bool valueWritten = stream.WriteObject("value", writer);
        return nameWritten && valueWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool nameRead = ReadText(stream, "name", m_name);

        I* const held = GetObject();
        I* object = held;
        TRuntimeDeSerializer<I> reader(&object, GetCommand());
        const bool valueRead = stream.ReadObject("value", reader);
        if (!valueRead)
            object = stream.IsIncremental() ? held : nullptr;
        if (object != held) {
            ObjectHolder* fresh = new ObjectHolder(object);
            m_object->Release();
            m_object = fresh;
        }
        return (nameRead && valueRead) || stream.IsIncremental();
    }

private:
    Core::CCharString m_name;
    ObjectHolder* m_object;
    CommandHolder* m_command;
};

} // namespace Vesk::Serialization
