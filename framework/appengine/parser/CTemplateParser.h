#pragma once
// Records markup into named templates: the TEMPLATE directive's templates, REPEAT bodies and the
// recorded content of elements. A definition is begun with its attributes (the "id" names it), every
// element start and end inside it is recorded untouched, and nested elements named like the
// directive are counted so that the parser knows which end closes the definition. Recorded trees are
// at most kMaxRecordedDepth deep: deeper elements are left out of the recording. Main thread.
#include "framework/appengine/parser/CTemplateNode.h"
#include "framework/appengine/parser/IParsedTemplatesMap.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/coreutilities/WordHash.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Vesk::AppEngine {

class CTemplateParser {
public:
    // Every element start and end looks its name up (the maps do not keep the hashes, so a look-up
    // hashes the names it walks past too): a word at a step.
    struct SNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const
        {
            return static_cast<std::size_t>(CoreUtilities::WordHash(name.data(), name.size()));
        }
    };
    // The templates by name. Reading adds the templates read to those held (a name already held
    // keeps its template); a failed read, a count above kMaxSerializedItems included, adds nothing.
    // Every element start and end asks whether its name is a template's, and most are not: a bit per
    // name length and end bytes (set as a name is added, kept until the map is cleared) turns those
    // away before the name is hashed.
    class CTemplatesMap : private std::unordered_map<std::string, std::unique_ptr<CTemplateRootNode>, SNameHash, std::equal_to<>>,
                          public IParsedTemplatesMap {
        using Map = std::unordered_map<std::string, std::unique_ptr<CTemplateRootNode>, SNameHash, std::equal_to<>>;

    public:
        using Map::begin;
        using Map::empty;
        using Map::end;
        using Map::find;
        using Map::size;

        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;
        IParsedTemplate* Find(const char* name) const override
        {
            // Every element's start and end asks: most names are turned away by the filter inline.
            if (name == nullptr)
                return nullptr;
            const std::string_view text(name);
            return MayHold(text) ? FindHeld(text) : nullptr;
        }
        IParsedTemplate* Detach(const char* name) override;

        // Adds root under name unless the name is held already; whether it was added.
        bool Add(std::string name, std::unique_ptr<CTemplateRootNode> root);
        void Clear();

    private:
        // One of the filter's 256 bits for a name's length and its first and last bytes.
        static std::size_t FilterBit(std::string_view name)
        {
            if (name.empty())
                return 0;
            const auto first = static_cast<unsigned char>(name.front());
            const auto last = static_cast<unsigned char>(name.back());
            const std::uint32_t mixed =
                (static_cast<std::uint32_t>(name.size()) * 0x9E3779B1u) ^ (first * 0x85EBCA6Bu) ^ (last * 0xC2B2AE35u);
            return (mixed * 0x27D4EB2Fu) >> 24;
        }
        [[nodiscard]] bool MayHold(std::string_view name) const
        {
            const std::size_t bit = FilterBit(name);
            return (m_nameFilter[bit / 64] >> (bit % 64) & 1u) != 0;
        }
        IParsedTemplate* FindHeld(std::string_view name) const;

        std::uint64_t m_nameFilter[4] = {};
    };

    // elementName: the directive whose nesting is counted ("" for a recorder); contentName: the inner
    // content marker ("" for none). The log may be null.
    CTemplateParser(const char* elementName, const char* contentName, Core::IMessageLog* log);
    virtual ~CTemplateParser();
    CTemplateParser(const CTemplateParser&) = delete;
    CTemplateParser& operator=(const CTemplateParser&) = delete;

    virtual bool BeginDefinition(const Containers::IConstNamedAttributes& attributes);
    virtual bool EndDefinition();
    virtual void RecordStartElement(const char* name, const Containers::IConstNamedAttributes& attributes);
    virtual void RecordEndElement(const char* name);
    virtual bool CreateTemplate(const char* id, const Containers::IConstNamedAttributes& attributes);

    // Destroys every template and forgets an unfinished definition.
    void Reset();
    // Reset, then deep copies of the other's templates.
    void CopyFrom(const CTemplateParser& other);

    IParsedTemplate* Find(const char* name) const { return m_templates.Find(name); }
    // The template removed from the map, owned by the caller; null when absent.
    IParsedTemplate* Detach(const char* name);
    const CTemplatesMap& GetTemplates() const { return m_templates; }
    CTemplatesMap& GetTemplates() { return m_templates; }

    // Whether an end named name closes the definition being recorded: exactly the root is open, or
    // the name is the directive's while no nested one is open.
    bool IsDefinitionEnd(const char* name) const;
    bool IsRecording() const { return !m_openNodes.empty(); }

private:
    CTemplatesMap m_templates;
    Core::IMessageLog* m_log;
    std::deque<CTemplateNode*> m_openNodes;
    std::string m_elementName;
    std::string m_contentName;
    bool m_contentSeen = false;
    int m_nestedCount = 0;
    // Elements left out below kMaxRecordedDepth that are still open.
    int m_droppedOpen = 0;
};

} // namespace Vesk::AppEngine
