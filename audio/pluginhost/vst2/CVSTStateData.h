#pragma once

#include <string>

#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::VSTHost {

// A hosted VST 2 plug-in's state document kept in memory while the plug-in is not loaded, so that
// it is saved back unchanged and given to the plug-in once it loads. Main thread.
class CVSTStateData : public Serialization::ISerializable {
public:
    // The keys of the state document.
    static constexpr const char* kVersionKey = "version";
    static constexpr const char* kBypassedKey = "bypassed";
    static constexpr const char* kUniqueIDKey = "uniqueID";
    static constexpr const char* kChunkKey = "chunk";
    static constexpr const char* kProgramNumberKey = "programNumber";
    static constexpr const char* kProgramNameKey = "programName";
    // The version a document without one is read as when the stream keeps absent values.
    static constexpr int32_t kCurrentVersion = 2;
    // The most parameter values ("p0", "p1", ...) kept.
    static constexpr int32_t kMaxParamValues = 65536;
    // "p" followed by the decimal index.
    [[nodiscard]] static std::string ParamKey(int32_t index) { return "p" + std::to_string(index); }

    CVSTStateData() = default;
    CVSTStateData(const CVSTStateData& other) : m_values(other.m_values) {}
    CVSTStateData& operator=(const CVSTStateData&) = delete;

    // Copies the document's values in; values the document lacks are dropped unless the stream
    // keeps absent values. True when the version, the bypass state and the identifier were read
    // (and, from version 2 on, the program number and name); otherwise the stream's flag.
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Writes every kept value under its name; true when all were written.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;

    [[nodiscard]] const Serialization::CMemDataObject& GetValues() const { return m_values; }

private:
    bool CopyInt(const Serialization::IReadDataStream& stream, const char* key);
    bool CopyBool(const Serialization::IReadDataStream& stream, const char* key);
    bool CopyData(const Serialization::IReadDataStream& stream, const char* key);
    bool CopyString(const Serialization::IReadDataStream& stream, const char* key);
    void CopyParamValues(const Serialization::IReadDataStream& stream);
    void Forget(const Serialization::IReadDataStream& stream, const char* key);

    Serialization::CMemDataObject m_values;
};

} // namespace Vesk::Audio::VSTHost
