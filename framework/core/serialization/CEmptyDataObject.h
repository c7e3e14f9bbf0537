/*
 * Gives reading code a stream in which no name is ever found, so an object can run its usual
 * DeSerialize path against it. The incremental flag and the context are the only state; both come
 * from the constructor and no call changes them, so calls may come in any order.
 */
#pragma once
#include "framework/core/serialization/IReadWriteDataStream.h"

namespace Vesk::Serialization {

// A store that holds nothing: every read, HasValue and write fails. Reading an object from it resets
// the object to its defaults (every member read fails), which is how an object absent from a complete
// stream is reset.
class CEmptyDataObject : public virtual IReadWriteDataStream {
public:
    // The context is held as a plain pointer and not deleted here, so it must outlive this
    // object's use of it.
    CEmptyDataObject(bool incremental, const Containers::IConstNamedAttributes* context)
        : m_incremental(incremental), m_context(context)
    {
    }

    bool IsIncremental() const override { return m_incremental; }
    // The parameters of the reads are unnamed because nothing is written to them: a value the
    // caller set beforehand is still there after the false return.
    [[nodiscard]] bool ReadBool(const char*, bool&) const override { return false; }
    [[nodiscard]] bool ReadInt(const char*, std::int32_t&) const override { return false; }
    [[nodiscard]] bool ReadInt64(const char*, std::int64_t&) const override { return false; }
    [[nodiscard]] bool ReadFloat(const char*, float&) const override { return false; }
    [[nodiscard]] bool ReadDouble(const char*, double&) const override { return false; }
    [[nodiscard]] bool ReadString(const char*, char*&) const override { return false; }
    [[nodiscard]] bool ReadData(const char*, unsigned char*&, std::int32_t&) const override { return false; }
    [[nodiscard]] bool ReadData64(const char*, unsigned char*&, std::size_t&) const override { return false; }
    // Returns without calling the nested object's DeSerialize, so that object stays as it was.
    [[nodiscard]] bool ReadObject(const char*, IDeSerialize&) const override { return false; }
    // The size is not updated either, so asking for a length yields no number.
    [[nodiscard]] bool ReadDataInto(const char*, void*, std::size_t&) const override { return false; }
    const Containers::IConstNamedAttributes* GetContext() const override { return m_context; }
    bool HasValue(const char*) const override { return false; }

    [[nodiscard]] bool WriteBool(const char*, const bool&) override { return false; }
    [[nodiscard]] bool WriteInt(const char*, const std::int32_t&) override { return false; }
    [[nodiscard]] bool WriteInt64(const char*, const std::int64_t&) override { return false; }
    [[nodiscard]] bool WriteFloat(const char*, const float&) override { return false; }
    [[nodiscard]] bool WriteDouble(const char*, const double&) override { return false; }
    [[nodiscard]] bool WriteString(const char*, const char*) override { return false; }
    [[nodiscard]] bool WriteData(const char*, const void*, std::size_t) override { return false; }
    // The object's Serialize is not run.
    [[nodiscard]] bool WriteObject(const char*, const ISerialize&) override { return false; }

private:
    bool m_incremental;
    const Containers::IConstNamedAttributes* m_context;
};

} // namespace Vesk::Serialization
