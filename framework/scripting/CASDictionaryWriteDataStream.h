#pragma once
// Writes serialized values into a script dictionary: bool, int64 (both integer sizes), double
// (both floating sizes), string, bytes as standard base-64 text, nested objects as handles to new
// dictionaries. Each write replaces an entry of the same name.
// Used on the thread that runs the script owning the dictionary; the caller keeps it alive.
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/scripting/CASDictionaryStreamBase.h"

namespace Vesk::AngelScriptEngine {

class CASDictionaryWriteDataStream : public Serialization::IWriteDataStream, private CASDictionaryStreamBase {
public:
    CASDictionaryWriteDataStream(asIScriptEngine* engine, AngelScript::CScriptDictionary* dictionary,
                                 const CASDictionaryWriteDataStream* parent = nullptr);

    [[nodiscard]] bool WriteBool(const char* name, const bool& value) override;
    [[nodiscard]] bool WriteInt(const char* name, const std::int32_t& value) override;
    [[nodiscard]] bool WriteInt64(const char* name, const std::int64_t& value) override;
    [[nodiscard]] bool WriteFloat(const char* name, const float& value) override;
    [[nodiscard]] bool WriteDouble(const char* name, const double& value) override;
    [[nodiscard]] bool WriteString(const char* name, const char* text) override;
    [[nodiscard]] bool WriteData(const char* name, const void* data, std::size_t size) override;
    // The nested object writes into a new dictionary that is its own root.
    [[nodiscard]] bool WriteObject(const char* name, const Serialization::ISerialize& object) override;
    const Containers::IConstNamedAttributes* GetContext() const override { return GetRootContext(); }
};

} // namespace Vesk::AngelScriptEngine
