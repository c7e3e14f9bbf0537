#pragma once
// The two faces of an object that persists itself: it writes its state into a named store and
// reads it back, knowing nothing of the medium (memory block, XML document, undo snapshot).

namespace Vesk::Serialization {

class IReadDataStream;
class IWriteDataStream;

class ISerialize {
public:
    [[nodiscard]] virtual bool Serialize(IWriteDataStream& stream) const = 0;
    virtual ~ISerialize() = default;
};

class IDeSerialize {
public:
    [[nodiscard]] virtual bool DeSerialize(const IReadDataStream& stream) = 0;
    virtual ~IDeSerialize() = default;
};

class ISerializable : public virtual ISerialize, public virtual IDeSerialize {};

} // namespace Vesk::Serialization
