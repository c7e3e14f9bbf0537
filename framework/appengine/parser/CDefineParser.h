#pragma once
// Element definitions: inside DEFINE every child names a new element after an existing one (its
// "base_type") with default attributes; a defined element is completed with the attributes it lacks
// and dispatched under its base type. Definitions chain; a definition that would make a chain lead
// back to its own name is refused when it is stored, so chains always end. Main thread.
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/serialization/ISerializable.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Vesk::AppEngine {

// Serialized as Int "itemsCount" and the Objects "item" + N, each holding the String "name" and the
// Object "value" (the attributes, "base_type" included, in the named-attributes form). Reading adds
// the definitions read to those held (a name already held keeps its definition); a read that fails,
// holds more than kMaxSerializedItems items or a definition that would be refused when stored
// changes nothing.
class CDefineParser : public virtual Serialization::ISerializable {
public:
    // The log may be null: then nothing is reported.
    explicit CDefineParser(Core::IMessageLog* log);
    virtual ~CDefineParser();
    CDefineParser(const CDefineParser&) = delete;
    CDefineParser& operator=(const CDefineParser&) = delete;

    // Replaces an existing definition (with a warning) or adds one.
    virtual void Define(const char* name, const Containers::IConstNamedAttributes& attributes);
    // Stores a copy of the attributes under the name unless "base_type" is missing, empty, the name
    // itself, or leads back to the name through the stored definitions.
    virtual bool AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes);

    // Adds the definition's attributes that the element lacks and answers the base type; null when
    // the name is not defined.
    const char* ApplyDefinition(const char* name, Containers::INamedAttributes& attributes) const;
    const char* GetBaseType(const char* name) const;
    [[nodiscard]] bool IsEmpty() const { return m_definitions.empty(); }
    bool Undefine(const char* name);
    void Clear();
    void CopyFrom(const CDefineParser& other);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    struct SNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    const Containers::CNamedAttributes* Find(const char* name) const;
    bool LeadsTo(const char* base, const char* name) const;
    void LogError(const char* name, const char* text) const;

    Core::IMessageLog* m_log;
    std::unordered_map<std::string, std::unique_ptr<Containers::CNamedAttributes>, SNameHash, std::equal_to<>> m_definitions;
};

} // namespace Vesk::AppEngine
