/*
 * Passes every read to a wrapped stream unchanged but reports itself as incremental. Nested
 * objects are read through an adapter that wraps their stream in a further view, so the answer
 * stays the same at any depth. Nothing is copied or owned, so the wrapped stream must outlive the
 * view.
 */
#pragma once
// Any read stream seen as an incremental (partial) one, nested objects included.
#include <cstddef>
#include <cstdint>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::TestSupport {

class CIncrementalView : public virtual Serialization::IReadDataStream {
public:
    explicit CIncrementalView(const Serialization::IReadDataStream& inner) : m_inner(&inner) {}

    bool IsIncremental() const override { return true; }
    bool ReadBool(const char* n, bool& v) const override { return m_inner->ReadBool(n, v); }
    bool ReadInt(const char* n, std::int32_t& v) const override { return m_inner->ReadInt(n, v); }
    bool ReadInt64(const char* n, std::int64_t& v) const override { return m_inner->ReadInt64(n, v); }
    bool ReadFloat(const char* n, float& v) const override { return m_inner->ReadFloat(n, v); }
    bool ReadDouble(const char* n, double& v) const override { return m_inner->ReadDouble(n, v); }
    bool ReadString(const char* n, char*& t) const override { return m_inner->ReadString(n, t); }
    bool ReadData(const char* n, unsigned char*& d, std::int32_t& s) const override { return m_inner->ReadData(n, d, s); }
    bool ReadData64(const char* n, unsigned char*& d, std::size_t& s) const override { return m_inner->ReadData64(n, d, s); }
    bool ReadObject(const char* name, Serialization::IDeSerialize& object) const override
    {
        // Handing over the object itself would let it see the inner stream's own IsIncremental
        // answer. The adapter lives on the stack, so it serves only while this ReadObject call
        // runs.
        CNested nested(object);
        return m_inner->ReadObject(name, nested);
    }
    bool ReadDataInto(const char* n, void* b, std::size_t& c) const override { return m_inner->ReadDataInto(n, b, c); }
    const Containers::IConstNamedAttributes* GetContext() const override { return m_inner->GetContext(); }
    bool HasValue(const char* n) const override { return m_inner->HasValue(n); }

private:
    class CNested : public virtual Serialization::IDeSerialize {
    public:
        explicit CNested(Serialization::IDeSerialize& object) : m_object(&object) {}
        bool DeSerialize(const Serialization::IReadDataStream& stream) override
        {
            // An object "a" holding "b" gets this view, and its ReadObject("b") wraps once more,
            // so "b" sees an incremental stream too. The view ends with this call, so the object
            // must not keep a reference to it.
            CIncrementalView view(stream);
            return m_object->DeSerialize(view);
        }

    private:
        Serialization::IDeSerialize* m_object;
    };

    // Not owned, and never null because the constructor takes a reference.
    const Serialization::IReadDataStream* m_inner;
};

} // namespace Vesk::TestSupport
