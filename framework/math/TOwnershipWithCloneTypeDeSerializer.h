#pragma once
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/math/TOwnershipWithClone.h"

namespace Vesk::Serialization {

// Reads a typed record into a holder of a constant interface I. An owned object is updated in place
// (or replaced); a borrowed one (a shared instance) is never changed: an incremental record without
// a type updates a private clone. On success the holder owns what was read; on failure it keeps
// what it had.
template <class I>
class TOwnershipWithCloneTypeDeSerializer : public virtual IDeSerialize {
public:
    using Holder = Core::TOwnershipWithClone<const I>;

    explicit TOwnershipWithCloneTypeDeSerializer(Holder* holder) : m_holder(holder) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        if (m_holder == nullptr)
            return false;
        Holder& holder = *m_holder;
        const bool incremental = stream.IsIncremental();
        // An owned object is ours to modify.
        I* candidate = holder.IsOwned() ? const_cast<I*>(holder.Get()) : nullptr;
        I* clone = nullptr;
        if (!holder.IsOwned() && incremental) {
            bool isNull = false;
            (void)stream.ReadBool("isNull", isNull);
            char* type = nullptr;
            const bool hasType = stream.ReadString("type", type);
            delete[] type;
            if (!hasType && holder.Get() != nullptr) {
                clone = holder.Get()->Clone();
                candidate = clone;
            }
        }

        TRuntimeDeSerializer<I> reader(&candidate);
        if (reader.DeSerialize(stream)) {
            if (clone != nullptr && candidate != clone)
                delete clone;
            holder.Set(candidate, true);
            return true;
        }
        if (candidate != nullptr && candidate != holder.Get() && candidate != clone)
            delete candidate;
        delete clone;
        return incremental;
    }

private:
    Holder* m_holder;
};

} // namespace Vesk::Serialization
