#pragma once
// Reads serialized values from a script dictionary (the form CASDictionaryWriteDataStream
// writes): typed entries, or string entries parsed in the "C" locale; bytes as base-64 text;
// nested objects as dictionary handles. Nothing throws or logs: a missing or unreadable entry
// gives false and leaves the value as it was.
// Used on the thread that runs the script owning the dictionary; the caller keeps it alive.
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/scripting/CASDictionaryStreamBase.h"

#include <string>

namespace Vesk::AngelScriptEngine {

class CASDictionaryReadDataStream : public Serialization::IReadDataStream, private CASDictionaryStreamBase {
public:
    // parent: the stream whose context this one shares (null: this stream is its own root).
    CASDictionaryReadDataStream(asIScriptEngine* engine, AngelScript::CScriptDictionary* dictionary,
                                const CASDictionaryReadDataStream* parent = nullptr);

    bool IsIncremental() const override { return false; }
    [[nodiscard]] bool ReadBool(const char* name, bool& value) const override;
    [[nodiscard]] bool ReadInt(const char* name, std::int32_t& value) const override;
    [[nodiscard]] bool ReadInt64(const char* name, std::int64_t& value) const override;
    [[nodiscard]] bool ReadFloat(const char* name, float& value) const override;
    [[nodiscard]] bool ReadDouble(const char* name, double& value) const override;
    [[nodiscard]] bool ReadString(const char* name, char*& text) const override;
    [[nodiscard]] bool ReadData(const char* name, unsigned char*& data, std::int32_t& size) const override;
    [[nodiscard]] bool ReadData64(const char* name, unsigned char*& data, std::size_t& size) const override;
    [[nodiscard]] bool ReadObject(const char* name, Serialization::IDeSerialize& object) const override;
    [[nodiscard]] bool ReadDataInto(const char* name, void* buffer, std::size_t& capacity) const override;
    const Containers::IConstNamedAttributes* GetContext() const override { return GetRootContext(); }
    bool HasValue(const char* name) const override;

private:
    bool HasPrimitive(const char* name) const;
    bool ReadText(const char* name, std::string& text) const;
    template <class T>
    bool ParseText(const char* name, T& value) const;
};

} // namespace Vesk::AngelScriptEngine
