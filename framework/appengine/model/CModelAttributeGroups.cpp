/*
 * Turns groups of skin attributes into settings of model objects and their information records,
 * and exposes some settings as sub-objects, such as "filter.reverse" for the id "filter". An
 * optional prefix selects among several groups on one element. Switch, refresh time and value
 * format sub-objects are made only when the required set contains their identifier, so it must be
 * in that set before the offering element is read. ReadParamInfoAttributes ties the parts for a
 * parameter together: range, metadata, text converter and last a default given as a label.
 * Messages use type 0 for failures and type 1 for warnings.
 */
#include "framework/appengine/model/CModelAttributeGroups.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "framework/appengine/model/ModelAttributeReaders.h"
#include "framework/appengine/model/SkinModelSubObjects.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/CJoinedText.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamDataToText.h"
#include "framework/datamodel/objects/CParamTextEnumValueBuilderString.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"
#include "framework/datamodel/objects/NumberText.h"
#include "framework/datamodel/objects/TRuntimeObjectFactory.h"

namespace Vesk::AppEngine {

namespace {

using Containers::IConstNamedAttributes;

// A null prefix counts as empty; "filter." and "enabled" give "filter.enabled".
std::string Prefixed(const char* prefix, const char* base)
{
    return std::string(prefix != nullptr ? prefix : "") + base;
}

// The same name as a text for a lookup, put together on the stack; without a prefix, the base
// itself (most groups are read without one).
class CPrefixedName {
public:
    // The base is not copied and must outlive this object, as the string literals passed here do.
    // The pointer from c_str is good only while the object lives: a temporary lasts to the end of
    // the full expression, long enough for one attribute lookup.
    CPrefixedName(const char* prefix, const char* base) : m_text(base)
    {
        if (prefix != nullptr && *prefix != '\0')
            m_text = m_joined.emplace({prefix, base}).c_str();
    }
    const char* c_str() const { return m_text; }

private:
    std::optional<CoreUtilities::CJoinedText> m_joined;
    // Points either at the caller's base or into m_joined, so the object is to be used in place
    // and not copied.
    const char* m_text;
};

// A switch of an object seen as a getter and a setter of the access object, so that the value
// wrapper's member pointers never cross a virtual base.
template <class Object, class T, auto Getter, auto Setter>
class TObjectAccess {
public:
    // Keeps a reference only, so the object must outlive the access and the parameter built on it.
    explicit TObjectAccess(Object& object) : m_object(object) {}
    T Get() const { return (m_object.*Getter)(); }
    void Set(T value) { (m_object.*Setter)(value); }

private:
    Object& m_object;
};

using CReverseAccess =
    TObjectAccess<DataModel::IReverse, bool, &DataModel::IReverse::IsReverse, &DataModel::IReverse::SetReverse>;
using CEnabledAccess = TObjectAccess<Core::IEnable, bool, &Core::IEnable::IsEnabled, &Core::IEnable::SetEnabled>;
using CRefreshTimeAccess =
    TObjectAccess<Core::IRefreshTime, int, &Core::IRefreshTime::GetRefreshTime, &Core::IRefreshTime::SetRefreshTime>;

// The ".value_format" string: reads the converter's value format text; a write that is not a valid
// value format is refused and leaves the format as it was.
class CValueFormatAccess {
public:
    explicit CValueFormatAccess(DataModel::Objects::CParamValueToText& converter) : m_converter(converter) {}
    const char* Get() const { return m_converter.GetValueFormat(); }
    void Set(const char* text)
    {
        // The setter has no result, so a refused text is noticed only by reading the format back.
        if (IsValueFormatAccepted(text))
            m_converter.SetValueFormat(text);
    }

    // Empty, or only ".", "#", "+", "-", the blank and digits, with widths and precisions of at
    // most two digits (one floating conversion once "%" and "f" surround it).
    static bool IsValueFormatAccepted(const char* text)
    {
        if (text == nullptr)
            return false;
        // The set has neither "%" nor "f", so "0.2" gets through to the next check while "0.2f"
        // and "%.2f" are refused here.
        if (std::strspn(text, ".#+- 0123456789") != std::strlen(text))
            return false;
        return DataModel::Objects::CParamValueToText::IsValidValueFormat(text);
    }

private:
    DataModel::Objects::CParamValueToText& m_converter;
};

// A parameter whose value is reached through an access object as a T: bool for the switches, int
// for the refresh time.
template <class Access, class T>
using TAccessParam = DataModel::TCaptureValueWrapper<Access, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo,
                                                     T, T, DataModel::DefaultGetValueConverter<T, double, T>>;
using CValueFormatString =
    DataModel::TCaptureValueWrapper<CValueFormatAccess, DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo,
                                    const char*, const char*,
                                    DataModel::DefaultGetValueConverter<const char*, const char*, const char*>>;

} // namespace

CModelAttributeGroups::CModelAttributeGroups(Core::IMessageLog& log, ISkinModel& model, ISkinModelExposure& requiredSet,
                                             const CSkinParser* parser)
    : m_log(log), m_model(model), m_requiredSet(requiredSet), m_parser(parser)
{
}

// The factory must have a message log, since the pointer is dereferenced here, and it has to
// outlive this object along with the model and the required set.
CModelAttributeGroups::CModelAttributeGroups(CSkinModelFactory& factory)
    : CModelAttributeGroups(*factory.GetMessageLog(), factory.GetSkinModel(), factory.GetRequiredSet(), &factory.GetParser())
{
    m_factory = &factory;
}

// Without a parser the messages carry an empty element name.
const char* CModelAttributeGroups::GetCurrentElementName() const
{
    return m_parser != nullptr ? m_parser->GetCurrentElementName() : "";
}

void CModelAttributeGroups::Log(int type, const char* text) const
{
    m_log.Log(type, text, 0);
}

// ---------------------------------------------------------------------------------------------
// Switches exposed as sub-objects.

namespace {

// A switch's attribute base and its two labels, the off label first, since the values run from 0
// to 1.
struct SSwitchText {
    const char* base;       // "reverse", "enabled"
    const char* valueTexts; // "normal;reverse"
};

// Builds the boolean parameter of a switch and registers it as id, dot, prefix and base, for
// example "eq.low.enabled" for id "eq" and prefix "low.". The attributes must hold an id, which
// the callers have checked through IsSubObjectRequired. True when both the metadata and the
// registration succeeded.
template <class Access>
bool ExposeSwitch(CModelAttributeGroups& groups, const IConstNamedAttributes& attributes, const char* prefix,
                  const SSwitchText& text, Access* access, Core::IEventProvider* changed)
{
    ISkinModel& model = groups.GetSkinModel();
    // Owned by the model whatever happens below; the parameter reads and writes through it.
    model.AddOwnedObject(MakeOwnedPart(access).release());
    const char* id = attributes.GetValue("id");
    const std::string name = std::string(id) + "." + Prefixed(prefix, text.base);
    auto* param = new TAccessParam<Access, bool>(access, &Access::Get, &Access::Set, changed, nullptr);
    DataModel::Objects::CParamInfo& record = param->GetInfoRecord();
    // Set before the metadata is read, so that a name attribute can replace it.
    record.SetName(name.c_str());
    const bool metadata = groups.ReadMetadataAttributes(record, attributes, (Prefixed(prefix, text.base) + ".").c_str());
    record.SetValueType(DataModel::Objects::kParamBoolean);
    record.SetMin(0.0);
    record.SetMax(1.0);
    record.SetValueToText(new DataModel::Objects::CEnumToText(text.valueTexts), true);
    // The attribute has already been applied to the object, so the state the skin asked for
    // becomes the default.
    record.SetDefault(access->Get() ? 1.0 : 0.0);
    const bool registered = model.AddParam(name.c_str(), param, &groups.GetRequiredSet(), 1);
    return metadata && registered;
}

// Whether the skin asks for "<id>.<prefix><base>" (prefix may be null).
bool IsSubObjectRequired(const CModelAttributeGroups& groups, const char* id, const char* prefix, const char* base)
{
    return id != nullptr && *id != '\0' &&
           groups.GetRequiredSet().Contains(CoreUtilities::CJoinedText{id, ".", prefix, base}.c_str());
}

} // namespace

bool CModelAttributeGroups::ExposeReverse(DataModel::IReverse& object, const IConstNamedAttributes& attributes,
                                          const char* prefix)
{
    // The setting is applied even when no sub-object is wanted; only the parameter depends on the
    // required set.
    object.SetReverse(Containers::IsAttributeTrue(attributes, CPrefixedName(prefix, "reverse").c_str()));
    if (!IsSubObjectRequired(*this, attributes.GetValue("id"), prefix, "reverse"))
        return true;
    return ExposeSwitch(*this, attributes, prefix, {"reverse", "normal;reverse"}, new CReverseAccess(object),
                        &object.GetReverseChangedEvent());
}

bool CModelAttributeGroups::ExposeEnabled(Core::IEnable& object, const IConstNamedAttributes& attributes, const char* prefix)
{
    // Enabled unless the attribute counts as false, the opposite bias from reverse, which needs an
    // attribute that counts as true.
    object.SetEnabled(!Containers::IsAttributeFalse(attributes, CPrefixedName(prefix, "enabled").c_str()));
    if (!IsSubObjectRequired(*this, attributes.GetValue("id"), prefix, "enabled"))
        return true;
    return ExposeSwitch(*this, attributes, prefix, {"enabled", "disabled;enabled"}, new CEnabledAccess(object),
                        object.GetEnableEventProvider());
}

bool CModelAttributeGroups::ExposeRefreshTime(Core::IRefreshTime& object, const IConstNamedAttributes& attributes,
                                              const char* name)
{
    const char* attribute = name != nullptr ? name : "refresh_time_ms";
    // Kept from before the attribute is applied: it is the fallback for a missing attribute and
    // the parameter's default. With 50 in the object and "20" in the attribute, the object runs at
    // 20 and the default stays 50 unless a default attribute replaces it.
    const int before = object.GetRefreshTime();
    object.SetRefreshTime(Containers::GetAttributeInt(attributes, attribute, before));
    const char* id = attributes.GetValue("id");
    if (!IsSubObjectRequired(*this, id, nullptr, attribute))
        return true;
    const std::string subId = std::string(id) + "." + attribute;
    auto* access = new CRefreshTimeAccess(object);
    m_model.AddOwnedObject(MakeOwnedPart(access).release());
    // No change event is passed here, unlike for the switches, so the parameter has no source that
    // announces a time set directly on the object.
    auto* param =
        new TAccessParam<CRefreshTimeAccess, int>(access, &CRefreshTimeAccess::Get, &CRefreshTimeAccess::Set, nullptr, nullptr);
    DataModel::Objects::CParamInfo& record = param->GetInfoRecord();
    record.SetName(subId.c_str());
    // The limits are starting values, which ReadSubParamInfoAttributes may replace; the integer
    // type is set after it.
    record.SetMin(0.0);
    record.SetUnit("ms");
    record.SetMax(1000000.0);
    record.SetDefault(before);
    const bool subInfo = ReadSubParamInfoAttributes(record, attributes, attribute);
    record.SetValueType(DataModel::Objects::kParamInteger);
    const bool registered = m_model.AddParam(subId.c_str(), param, &m_requiredSet, 1);
    return registered && subInfo;
}

// ---------------------------------------------------------------------------------------------
// Metadata.

namespace {

// Declares a loader for each listed file type, reading its class from an attribute: "*.wav" leads
// to wav_file_loader and "*.*" to ANY_file_loader. A missing or unregistered class is logged and
// makes the result false, but the remaining types are still read.
bool ReadFileLoaders(CModelAttributeGroups& groups, const IConstNamedAttributes& attributes, const char* prefix,
                     const char* types, DataModel::Objects::CMTSharedMetadata& metadata, bool& set)
{
    bool ok = true;
    ForEachListItem(types, [&](std::string type) {
        if (type.rfind("*.", 0) == 0 && type != "*.*")
            type.erase(0, 2);
        const std::string key = type == "*.*" ? "ANY" : type;
        const std::string attribute = Prefixed(prefix, (key + "_file_loader").c_str());
        const char* classId = attributes.GetValue(attribute.c_str());
        if (classId == nullptr || *classId == '\0') {
            groups.GetMessageLog().Log(0, ("missing " + attribute + " attribute").c_str(), 0);
            ok = false;
            return;
        }
        if (!Runtime::IsClassRegistered(classId, DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId)) {
            groups.GetMessageLog().Log(0, (std::string(classId) + ": invalid file loader type").c_str(), 0);
            ok = false;
            return;
        }
        // Declared in lower case: loaders are asked for by the lower-cased file extension.
        std::string loaderName = attribute;
        // tolower takes an unsigned char value or EOF; the inner cast keeps characters above 127
        // from arriving as negative numbers.
        for (char& c : loaderName)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        using CLoaderFactory = DataModel::Objects::TRuntimeObjectFactory<DataModel::Objects::IDynamicPropertyValueLoader,
                                                                         DataModel::Objects::IDynamicPropertyValueLoader>;
        metadata.AddObjectsFactory(CLoaderFactory(loaderName.c_str(), classId));
        // Raised only once a loader has been added, so a list in which every type failed does not
        // by itself make the caller install a factory.
        set = true;
    });
    return ok;
}

void ReadMetadataItems(const IConstNamedAttributes& attributes, const char* prefix,
                       DataModel::Objects::CMTSharedMetadata& metadata, bool& set)
{
    const char* locked = attributes.GetValue(CPrefixedName(prefix, "locked").c_str());
    // "always" is added without a value and "never" adds nothing. "true" and "1" add 1, and any
    // other text, including an empty one, adds 0.
    if (locked != nullptr && std::strcmp(locked, "always") == 0) {
        metadata.AddLockedMetadata();
        set = true;
    } else if (locked != nullptr && std::strcmp(locked, "never") != 0) {
        const bool on = std::strcmp(locked, "true") == 0 || std::strcmp(locked, "1") == 0;
        metadata.AddLockedMetadata(on ? 1.0 : 0.0);
        set = true;
    }
    // An empty lock_context is added too, whereas an empty persistence_context below counts as
    // missing.
    if (const char* context = attributes.GetValue(CPrefixedName(prefix, "lock_context").c_str())) {
        metadata.AddLockContextMetadata(context);
        set = true;
    }
    const char* persistence = attributes.GetValue(CPrefixedName(prefix, "persistence_context").c_str());
    if (persistence != nullptr && *persistence != '\0') {
        metadata.AddPersistenceContextMetadata(persistence);
        set = true;
    }
    // Only a false attribute is recorded; otherwise the metadata gets no such item.
    if (Containers::IsAttributeFalse(attributes, CPrefixedName(prefix, "persistent_when_default").c_str())) {
        metadata.AddPersistentWhenDefaultMetadata(0.0);
        set = true;
    }
}

} // namespace

// Reads name, comment and metadata items under one prefix. Absent attributes leave the record as
// it was, so values the caller set beforehand act as defaults. False only when a listed file
// loader could not be declared.
bool CModelAttributeGroups::ReadMetadataAttributes(DataModel::IObjectInfo& info, const IConstNamedAttributes& attributes,
                                                   const char* prefix)
{
    if (const char* name = attributes.GetValue(CPrefixedName(prefix, "name").c_str()))
        info.SetName(name);
    if (const char* comment = attributes.GetValue(CPrefixedName(prefix, "comment").c_str()))
        info.SetDescription(comment);
    DataModel::Objects::CMTSharedMetadata metadata;
    bool set = false;
    ReadMetadataItems(attributes, prefix, metadata, set);
    bool ok = true;
    const char* types = attributes.GetValue(CPrefixedName(prefix, "load_file_types").c_str());
    if (types != nullptr && *types != '\0')
        ok = ReadFileLoaders(*this, attributes, prefix, types, metadata, set);
    // Without items the record's factory is left alone instead of being replaced by an empty one.
    if (set)
        info.SetFactory(&metadata);
    return ok;
}

bool CModelAttributeGroups::ReadSubObjectMetadata(DataModel::IObjectInfo& info, const IConstNamedAttributes& attributes,
                                                  const char* name)
{
    return ReadMetadataAttributes(info, attributes, (std::string(name) + ".").c_str());
}

bool CModelAttributeGroups::ReadSubParamInfoAttributes(DataModel::Objects::IParamInfo& info,
                                                       const IConstNamedAttributes& attributes, const char* name)
{
    // For name "refresh_time_ms" the range comes from refresh_time_ms.min and refresh_time_ms.max
    // and the default from refresh_time_ms.default; a missing one keeps the record's value.
    const std::string base = std::string(name) + ".";
    const bool ok = ReadMetadataAttributes(info, attributes, base.c_str());
    info.SetMax(Containers::GetAttributeDouble(attributes, (base + "max").c_str(), info.GetMax()));
    info.SetMin(Containers::GetAttributeDouble(attributes, (base + "min").c_str(), info.GetMin()));
    info.SetDefault(Containers::GetAttributeDouble(attributes, (base + "default").c_str(), info.GetDefault()));
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Value formats and content.

bool CModelAttributeGroups::ReadValueFormatAttributes(DataModel::Objects::CParamValueToText& converter,
                                                      const IConstNamedAttributes& attributes, const char* prefix)
{
    // An invalid format is only a warning and leaves the converter's present format; the function
    // returns true in every case.
    if (const char* format = attributes.GetValue(CPrefixedName(prefix, "value_format").c_str())) {
        if (CValueFormatAccess::IsValueFormatAccepted(format)) {
            // The empty format restores "%.1f" also on a converter that never had a value format.
            if (*format == '\0')
                converter.SetFormat("%.1f");
            converter.SetValueFormat(format);
        } else {
            const std::string warning =
                std::string(GetCurrentElementName()) + ", '" + format + "' : Invalid value format. Using default.";
            Log(1, warning.c_str());
        }
    }
    // Unlike the format, these options are written even when their attributes are missing, so
    // options set on the converter earlier do not survive.
    converter.SetValueSuffix(Containers::IsAttributeTrue(attributes, CPrefixedName(prefix, "value_suffix").c_str()));
    converter.SetDropTrailingZeros(Containers::IsAttributeTrue(attributes, CPrefixedName(prefix, "drop_trailing_zeros").c_str()));
    converter.SetSignificantDigits(
        Containers::GetAttributeInt(attributes, CPrefixedName(prefix, "significant_digits").c_str(), -1));
    converter.SetAddSpaceAfterValue(
        Containers::IsAttributeTrue(attributes, CPrefixedName(prefix, "add_space_after_value").c_str()));
    return true;
}

bool CModelAttributeGroups::ReadContentAttributes(DataModel::Objects::CParamDataToText& text,
                                                  const IConstNamedAttributes& attributes, const char* prefix)
{
    // Without a content attribute the template stays as it is, but the value format group is read
    // regardless.
    if (const char* content = attributes.GetValue(CPrefixedName(prefix, "content").c_str()))
        text.SetTemplate(content);
    return ReadValueFormatAttributes(text.GetConverter(), attributes, prefix);
}

// ---------------------------------------------------------------------------------------------
// Link ends, required identifiers, text files.

namespace {

// Fetches both ends of a link or connection. The two pointers are written even on failure and may
// then be null or empty. When both attributes are missing, the message names the second one.
bool ReadEnds(const IConstNamedAttributes& attributes, const char* first, const char* second, const char*& a, const char*& b,
              const char* what, const char* elementName, Core::IMessageLog& log)
{
    a = attributes.GetValue(first);
    b = attributes.GetValue(second);
    const bool aEmpty = a == nullptr || *a == '\0';
    const bool bEmpty = b == nullptr || *b == '\0';
    if (!aEmpty && !bEmpty)
        return true;
    const std::string error =
        std::string(elementName) + ": invalid " + what + ", missing " + (bEmpty ? second : first) + " attribute.";
    log.Log(0, error.c_str(), 0);
    return false;
}

} // namespace

bool CModelAttributeGroups::ReadLinkEnds(const IConstNamedAttributes& attributes, const char*& from, const char*& to)
{
    return ReadEnds(attributes, "from", "to", from, to, "link", GetCurrentElementName(), m_log);
}

bool CModelAttributeGroups::ReadConnectionEnds(const IConstNamedAttributes& attributes, const char*& id1, const char*& id2)
{
    return ReadEnds(attributes, "id1", "id2", id1, id2, "connection", GetCurrentElementName(), m_log);
}

void CModelAttributeGroups::AddRequiredIds(const char* list, ISkinModelExposure* set)
{
    if (list == nullptr)
        return;
    // The identifiers go to the required set given at construction unless the caller names
    // another.
    ISkinModelExposure& target = set != nullptr ? *set : m_requiredSet;
    ForEachListItem(list, [&](const std::string& item) { target.Add(item.c_str()); });
}

void CModelAttributeGroups::AddRequiredIdFromAttribute(const IConstNamedAttributes& attributes, const char* name)
{
    // Taken as one identifier, without the list splitting of AddRequiredIds.
    if (const char* id = attributes.GetValue(name))
        m_requiredSet.Add(id);
}

// Reads a whole file into a zero-terminated buffer. The text is null on every failure, and also
// after success on an empty file, so callers must test it separately from the result.
bool CModelAttributeGroups::LoadTextFile(const char* path, Core::IMessageLog& log, std::unique_ptr<char[]>& text)
{
    text.reset();
    const std::string shownPath = path != nullptr ? path : "";
    // Binary mode keeps the length from ftell equal to the bytes fread delivers; line-end
    // translation could make the read come up short.
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        log.Log(0, ("Failed to open file '" + shownPath + "'").c_str(), 0);
        return false;
    }
    // Stays -1 when seeking fails, which is also ftell's own failure value, so one test covers
    // both.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    bool ok = length >= 0 && length <= kMaxTextFileSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok && length > 0) {
        auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(length) + 1);
        ok = std::fread(buffer.get(), 1, static_cast<std::size_t>(length), file) == static_cast<std::size_t>(length);
        buffer[static_cast<std::size_t>(length)] = '\0';
        // Handed over only after a complete read, so a partly read text does not reach the caller.
        if (ok)
            text = std::move(buffer);
    }
    std::fclose(file);
    if (!ok)
        log.Log(0, ("Failed to load file '" + shownPath + "'").c_str(), 0);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Parameter information.

namespace {

using DataModel::Objects::CParamTextEnumValueBuilderString;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::IParamInfo;

// The minimum as a whole number for the first enumeration label: 2.5 becomes 3 and -2.5 becomes
// -3. Values beyond 32 bits are saturated.
std::int32_t RoundedMinimum(const IParamInfo& info)
{
    // Halves go away from zero.
    return DataModel::Objects::NumberText::SaturateToInt32(std::round(info.GetMin()));
}

// The distance from the first label to the last: "Sine;Saw;Square" gives 2. A null or empty list
// gives 0, like a list of one label.
int CountSeparators(const char* list)
{
    int count = 0;
    for (const char* p = list; p != nullptr && *p != '\0'; ++p)
        count += *p == ';' ? 1 : 0;
    return count;
}

} // namespace

// Makes the list decide the maximum. With a minimum of 1 and three labels the maximum becomes 3; a
// max attribute of 4 is overruled with a warning, since 4 - 1 is not 2. Without a max attribute
// there is nothing to contradict, so no warning is logged.
void CModelAttributeGroups::CheckEnumerationRange(IParamInfo& info, const char* enumValues, bool maxGiven)
{
    const int n = CountSeparators(enumValues);
    if (maxGiven && info.GetMax() - info.GetMin() != n)
        Log(1, "the number of values in the enumeration list is different from specified min/max range");
    info.SetMax(info.GetMin() + n);
}

bool CModelAttributeGroups::InstallStaticConverter(IParamInfo& info, const IConstNamedAttributes& attributes, const char* prefix,
                                                   bool maxGiven)
{
    // An enumeration without enum_values gets an empty list, which makes the maximum equal to the
    // minimum.
    if (Containers::AttributeEquals(attributes, CPrefixedName(prefix, "type").c_str(), "enumeration")) {
        const char* enumValues = attributes.GetValue(CPrefixedName(prefix, "enum_values").c_str());
        auto* list = new DataModel::Objects::CEnumToText(enumValues != nullptr ? enumValues : "", RoundedMinimum(info));
        list->SetCaseSensitive(Containers::IsAttributeTrue(attributes, CPrefixedName(prefix, "case_sensitive").c_str()));
        info.SetValueToText(list, true);
        CheckEnumerationRange(info, enumValues, maxGiven);
        return true;
    }
    // Any other type starts with one decimal until the value format attributes say otherwise.
    auto* number = new CParamValueToText("%.1f", false, "{value}");
    const bool ok = ReadValueFormatAttributes(*number, attributes, prefix);
    info.SetValueToText(number, true);
    return ok;
}

// Used when the skin refers to the labels, the value format or the minimum by identifier, so that
// the texts can follow later changes. The builder takes the label list as its string value and
// works on the parameter's record together with the number converter.
bool CModelAttributeGroups::InstallDynamicConverter(IParamInfo& info, const IConstNamedAttributes& attributes, const char* prefix,
                                                    bool maxGiven, const std::string& enumValuesId,
                                                    const std::string& valueFormatId)
{
    auto* number = new CParamValueToText("%.1f", false, "{value}");
    bool ok = ReadValueFormatAttributes(*number, attributes, "");
    auto* builder = new CParamTextEnumValueBuilderString(&info, number);
    builder->SetCaseSensitive(Containers::IsAttributeTrue(attributes, CPrefixedName(prefix, "case_sensitive").c_str()));
    if (const char* outOfBounds = attributes.GetValue("out_of_bounds_value"))
        builder->SetOutOfBoundsText(outOfBounds);
    const char* enumValues = attributes.GetValue(CPrefixedName(prefix, "enum_values").c_str());
    if (Containers::AttributeEquals(attributes, CPrefixedName(prefix, "type").c_str(), "enumeration") && enumValues != nullptr) {
        // The range is settled before the list reaches the builder, which was given a pointer to
        // the same record.
        CheckEnumerationRange(info, enumValues, maxGiven);
        builder->GetInfoRecord().SetDefault(enumValues);
        builder->SetValue(enumValues);
    }
    // A fallback name, which an enum_values.name attribute replaces when the string is exposed.
    builder->GetInfoRecord().SetName("Enum Values");
    if (!enumValuesId.empty()) {
        ok &= ReadMetadataAttributes(builder->GetInfoRecord(), attributes, CPrefixedName(prefix, "enum_values.").c_str());
        ok &= m_model.AddStringWrapper(enumValuesId.c_str(), builder, &m_requiredSet, 1);
    } else {
        // The skin did not ask for the label string, but the builder is still handed to the model,
        // since the parameter's texts depend on it.
        m_model.AddDisconnectable(builder, 1);
    }
    if (!valueFormatId.empty())
        ok &= ExposeValueFormat(*builder, *number, attributes, prefix, valueFormatId);
    return ok;
}

// Exposes the converter's value format as a string the skin can read and write. The model owns
// both the access object the string works through and the command that listens to it.
bool CModelAttributeGroups::ExposeValueFormat(CParamTextEnumValueBuilderString& builder, CParamValueToText& converter,
                                              const IConstNamedAttributes& attributes, const char* prefix,
                                              const std::string& valueFormatId)
{
    auto* access = new CValueFormatAccess(converter);
    m_model.AddOwnedObject(MakeOwnedPart(access).release());
    auto* string = new CValueFormatString(access, &CValueFormatAccess::Get, &CValueFormatAccess::Set,
                                          &converter.GetEventProvider(), nullptr);
    DataModel::Objects::CStringInfo& record = string->GetInfoRecord();
    record.SetName(valueFormatId.c_str());
    const bool metadata = ReadMetadataAttributes(record, attributes, CPrefixedName(prefix, "value_format.").c_str());
    record.SetDefault(converter.GetFormat());
    const bool registered = m_model.AddString(valueFormatId.c_str(), string, &m_requiredSet, 1);
    // A changed format makes the builder install the converter again.
    auto* rebuild = new Core::TCommand<CParamTextEnumValueBuilderString>(&builder, &CParamTextEnumValueBuilderString::Update);
    m_model.AddOwnedObject(MakeOwnedPart(rebuild).release());
    string->GetValueChangedEventProvider().AddListenerRef(*rebuild);
    return metadata && registered;
}

// The order matters: type and range come before the converter, whose setup reads the minimum and
// may rewrite the maximum, and the label default comes last because it needs the converter.
bool CModelAttributeGroups::ReadParamInfoAttributes(IParamInfo& info, const IConstNamedAttributes& attributes, const char* prefix)
{
    info.SetValueType(static_cast<std::uint32_t>(
        ReadParamType(attributes, CPrefixedName(prefix, "type").c_str(), static_cast<int>(info.GetValueType()))));
    // A starting range for the two-state types; explicit min and max attributes still override it.
    if (info.GetValueType() == DataModel::Objects::kParamBoolean || info.GetValueType() == DataModel::Objects::kParamTrigger) {
        info.SetMin(0.0);
        info.SetMax(1.0);
    }
    // Noted here because the record's maximum alone does not tell whether the skin gave it; only a
    // given maximum can clash with an enumeration list.
    const bool maxGiven = attributes.GetValue(CPrefixedName(prefix, "max").c_str()) != nullptr;
    info.SetMax(Containers::GetAttributeDouble(attributes, CPrefixedName(prefix, "max").c_str(), info.GetMax()));
    info.SetMin(Containers::GetAttributeDouble(attributes, CPrefixedName(prefix, "min").c_str(), info.GetMin()));
    info.SetDefault(Containers::GetAttributeDouble(attributes, CPrefixedName(prefix, "default").c_str(), info.GetDefault()));
    info.SetUnit(attributes.GetValue(CPrefixedName(prefix, "unit").c_str()));
    bool ok = ReadMetadataAttributes(info, attributes, prefix);

    const char* id = attributes.GetValue("id");
    // Gives the sub-object's full identifier when the skin asks for it and an empty string
    // otherwise, so the result serves both as name and as flag.
    const auto required = [&](const char* base) {
        if (id == nullptr || *id == '\0')
            return std::string();
        const CoreUtilities::CJoinedText name{id, ".", prefix, base};
        return m_requiredSet.Contains(name.c_str()) ? std::string(name.view()) : std::string();
    };
    const std::string enumValuesId = required("enum_values");
    const std::string valueFormatId = required("value_format");
    // A requested "min" also selects the dynamic converter, although no sub-object for it is added
    // here.
    const bool dynamic = !enumValuesId.empty() || !valueFormatId.empty() || !required("min").empty();
    if (dynamic)
        ok &= InstallDynamicConverter(info, attributes, prefix, maxGiven, enumValuesId, valueFormatId);
    else
        (void)InstallStaticConverter(info, attributes, prefix, maxGiven);

    ApplyDefaultLabel(info, attributes, prefix);
    return ok;
}

// Lets the default name a label, as in "Saw" from the list "Sine;Saw;Square", by running the text
// through the installed converter. A text the converter rejects leaves the default set earlier,
// and without enum_values nothing is tried.
void CModelAttributeGroups::ApplyDefaultLabel(IParamInfo& info, const IConstNamedAttributes& attributes, const char* prefix)
{
    const char* enumValues = attributes.GetValue(CPrefixedName(prefix, "enum_values").c_str());
    const char* defaultText = attributes.GetValue(CPrefixedName(prefix, "default").c_str());
    if (enumValues == nullptr || defaultText == nullptr || info.GetValueToText() == nullptr)
        return;
    double value = 0.0;
    if (info.GetValueToText()->TextToValue(defaultText, value))
        info.SetDefault(value);
}

} // namespace Vesk::AppEngine
