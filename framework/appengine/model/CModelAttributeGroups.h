#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/model/ISkinModelExposure.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/core/IEnable.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/core/IRefreshTime.h"
#include "framework/core/datamodel/IObjectInfo.h"
#include "framework/datamodel/IReverse.h"
#include "framework/datamodel/TMultipleCaptureObjectLink.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::DataModel::Objects {
class CParamValueToText;
class CParamDataToText;
class CParamTextEnumValueBuilderString;
} // namespace Vesk::DataModel::Objects

namespace Vesk::AppEngine {

class CSkinParser;

// Calls visit (const std::string&) with every ";"-separated item of list, in order; an empty text
// is one empty item.
template <class Visit>
void ForEachListItem(const char* list, Visit visit)
{
    const char* start = list;
    for (;;) {
        const char* end = std::strchr(start, ';');
        if (end == nullptr) {
            visit(std::string(start));
            return;
        }
        visit(std::string(start, end));
        start = end + 1;
    }
}

// The groups of attributes that many model elements and widget elements share: the range and
// text format of a parameter, the name and metadata of any object, the value format of a number
// shown as text, the reverse, enabled and refresh-time switches, and the ends of links and
// connections. Each group is read by one operation, so every element reads it the same way.
//
// Attribute names are the prefix (empty unless given) followed by the base name; "id" is always
// read without prefix. A group that exposes its switch publishes it as the sub-object id + "." +
// prefix + base name, only when the required set contains that identifier, registered in the
// skin model with the required set as filter and owned by the model. Messages go to the log; the
// current element name comes from the parser. Every operation answers whether it succeeded;
// callers AND it into their own result.
//
// A value of this class is a view over the state of one load; element handlers make one from
// their factory (CModelAttributeGroups groups(factory)); it owns nothing. Main thread (the thread
// that drives the parser).
class CModelAttributeGroups {
public:
    // The factory's log, skin model, required set and parser; multiple links queue on its link queue.
    explicit CModelAttributeGroups(CSkinModelFactory& factory);
    // Without a factory (ReadMultiLinkAttributes then queues nothing and fails); parser may be null
    // (the current element name is then empty).
    CModelAttributeGroups(Core::IMessageLog& log, ISkinModel& model, ISkinModelExposure& requiredSet, const CSkinParser* parser);

    // Type, range, default, unit, metadata and the text converter (an enumeration list or a
    // number format), with the sub-objects ".enum_values" and ".value_format" when required.
    [[nodiscard]] bool ReadParamInfoAttributes(DataModel::Objects::IParamInfo& info,
                                               const Containers::IConstNamedAttributes& attributes, const char* prefix);
    // "name", "comment" and the metadata items ("locked", "lock_context", "persistence_context",
    // "persistent_when_default", the file loaders of "load_file_types").
    [[nodiscard]] bool ReadMetadataAttributes(DataModel::IObjectInfo& info, const Containers::IConstNamedAttributes& attributes,
                                              const char* prefix);
    // The metadata attributes with the prefix name + ".".
    [[nodiscard]] bool ReadSubObjectMetadata(DataModel::IObjectInfo& info, const Containers::IConstNamedAttributes& attributes,
                                             const char* name);
    // The metadata attributes with the prefix name + ".", then name + ".max", ".min", ".default".
    [[nodiscard]] bool ReadSubParamInfoAttributes(DataModel::Objects::IParamInfo& info,
                                                  const Containers::IConstNamedAttributes& attributes, const char* name);
    // "value_format", "value_suffix", "drop_trailing_zeros", "significant_digits",
    // "add_space_after_value". An invalid format is a warning and leaves the format as it was.
    [[nodiscard]] bool ReadValueFormatAttributes(DataModel::Objects::CParamValueToText& converter,
                                                 const Containers::IConstNamedAttributes& attributes, const char* prefix);
    // "content" as the template, then the value format group on its converter.
    [[nodiscard]] bool ReadContentAttributes(DataModel::Objects::CParamDataToText& text,
                                             const Containers::IConstNamedAttributes& attributes, const char* prefix);
    // "reverse", and the sub-object id + "." + prefix + "reverse".
    [[nodiscard]] bool ExposeReverse(DataModel::IReverse& object, const Containers::IConstNamedAttributes& attributes,
                                     const char* prefix);
    // "enabled" (enabled unless "false" or "0"), and the sub-object id + "." + prefix + "enabled".
    [[nodiscard]] bool ExposeEnabled(Core::IEnable& object, const Containers::IConstNamedAttributes& attributes,
                                     const char* prefix);
    // The attribute name ("refresh_time_ms" when null), and the sub-object id + "." + name whose
    // default is the time before the attribute was applied.
    [[nodiscard]] bool ExposeRefreshTime(Core::IRefreshTime& object, const Containers::IConstNamedAttributes& attributes,
                                         const char* name);
    // "from" and "to" (null when absent); false with the error when either is empty.
    [[nodiscard]] bool ReadLinkEnds(const Containers::IConstNamedAttributes& attributes, const char*& from, const char*& to);
    // "id1" and "id2" likewise.
    [[nodiscard]] bool ReadConnectionEnds(const Containers::IConstNamedAttributes& attributes, const char*& id1,
                                          const char*& id2);
    // A multiple link (parameters, curves or strings): "trigger_condition" "modify" makes it
    // trigger on modification only, "capture_enabled" (on unless "false" or "0") forwards captures;
    // then the ends, one mandatory connect command per identifier of "from" (a source, read-only)
    // and of "to" (a target, writable), and the enabled group without prefix. False with nothing
    // queued when an end is missing.
    template <class TConst, class T>
    [[nodiscard]] bool ReadMultiLinkAttributes(DataModel::TMultipleCaptureObjectLink<TConst, T>& link,
                                               const Containers::IConstNamedAttributes& attributes);
    // Adds every ";"-separated item of list to set (the required set when null); null adds nothing.
    void AddRequiredIds(const char* list, ISkinModelExposure* set);
    // Adds the attribute's value, when present, to the required set.
    void AddRequiredIdFromAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);

    // The whole file as a zero-terminated text in text (empty for an empty file); false with
    // "Failed to open file '…'" or "Failed to load file '…'" logged. Files over kMaxTextFileSize
    // are refused like unreadable ones.
    [[nodiscard]] static bool LoadTextFile(const char* path, Core::IMessageLog& log, std::unique_ptr<char[]>& text);
    static constexpr long kMaxTextFileSize = 64L * 1024 * 1024;

    Core::IMessageLog& GetMessageLog() const { return m_log; }
    ISkinModel& GetSkinModel() const { return m_model; }
    ISkinModelExposure& GetRequiredSet() const { return m_requiredSet; }
    // "" without a parser.
    const char* GetCurrentElementName() const;

private:
    void Log(int type, const char* text) const;
    // The maximum becomes the minimum plus the number of ";" in the list; a warning when an explicit
    // range disagreed.
    void CheckEnumerationRange(DataModel::Objects::IParamInfo& info, const char* enumValues, bool maxGiven);
    // The converter when nothing can change it at run time: a list or a number format.
    bool InstallStaticConverter(DataModel::Objects::IParamInfo& info, const Containers::IConstNamedAttributes& attributes,
                                const char* prefix, bool maxGiven);
    // A list builder over a number converter, with the sub-objects that change them (ids empty
    // when not required).
    bool InstallDynamicConverter(DataModel::Objects::IParamInfo& info, const Containers::IConstNamedAttributes& attributes,
                                 const char* prefix, bool maxGiven, const std::string& enumValuesId,
                                 const std::string& valueFormatId);
    bool ExposeValueFormat(DataModel::Objects::CParamTextEnumValueBuilderString& builder,
                           DataModel::Objects::CParamValueToText& converter, const Containers::IConstNamedAttributes& attributes,
                           const char* prefix, const std::string& valueFormatId);
    // A default given as an item text of the list becomes its value.
    void ApplyDefaultLabel(DataModel::Objects::IParamInfo& info, const Containers::IConstNamedAttributes& attributes,
                           const char* prefix);

    Core::IMessageLog& m_log;
    ISkinModel& m_model;
    ISkinModelExposure& m_requiredSet;
    const CSkinParser* m_parser;
    CSkinModelFactory* m_factory = nullptr;
};

template <class TConst, class T>
bool CModelAttributeGroups::ReadMultiLinkAttributes(DataModel::TMultipleCaptureObjectLink<TConst, T>& link,
                                                    const Containers::IConstNamedAttributes& attributes)
{
    using Link = DataModel::TMultipleCaptureObjectLink<TConst, T>;
    link.SetTriggerOnModify(Containers::AttributeEquals(attributes, "trigger_condition", "modify"));
    link.SetCaptureForwarding(!Containers::IsAttributeFalse(attributes, "capture_enabled"));
    const char* from = nullptr;
    const char* to = nullptr;
    if (!ReadLinkEnds(attributes, from, to) || m_factory == nullptr)
        return false;
    ForEachListItem(from,
                    [&](const std::string& id) { m_factory->QueueConnect<Link, TConst>(&link, &Link::AddSource, id.c_str()); });
    ForEachListItem(to, [&](const std::string& id) { m_factory->QueueConnect<Link, T>(&link, &Link::AddTarget, id.c_str()); });
    return ExposeEnabled(link, attributes, "");
}

} // namespace Vesk::AppEngine
