#include "framework/appengine/model/CModelState.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/appengine/model/CCustomPropertyInitCommand.h"
#include "framework/appengine/model/CModelStateNameValueInit.h"
#include "framework/appengine/model/CPropNameValueInit.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TStdContainerDeSerializer.h"
#include "framework/core/serialization/TStdContainerSerializer.h"

namespace Vesk::AppEngine {

namespace {

// The sections of the serialised form: key, item prefix and the version from which a full stream
// holds it (the first four are read whatever the version, a missing one included).
struct CSection {
    const char* key;
    const char* item;
    std::int32_t version;
};
constexpr CSection kParams{"params", "p", 0};
constexpr CSection kCurves{"curves", "c", 0};
constexpr CSection kSurfaces{"surfaces", "s", 0};
constexpr CSection kStrings{"strings", "s", 0};
constexpr CSection kCollectionCounts{"collectionCounts", "c", 2};
constexpr CSection kProperties{"properties", "p", 3};
constexpr CSection kGroups{"groups", "g", 4};
constexpr CSection kMeta{"meta", "m", 5};

// The first sixteen bytes of a name, big-endian and padded with zeros: comparing two of them orders
// the names as strcmp does, as far as those bytes go (model names mostly differ within them).
struct CNamePrefix {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    explicit CNamePrefix(const char* name)
    {
        const std::size_t length = strnlen(name, 2 * sizeof high);
        for (std::size_t index = 0; index < 2 * sizeof high; ++index) {
            const std::uint64_t byte = index < length ? static_cast<unsigned char>(name[index]) : 0u;
            std::uint64_t& word = index < sizeof high ? high : low;
            word = (word << 8) | byte;
        }
    }
    // Whether the name may go on beyond the prefix (its last byte is not padding).
    bool IsFull() const { return (low & 0xffu) != 0; }
};

template <class Entry>
void SortByName(std::list<Entry>& entries)
{
    const auto name = [](const Entry& entry) { return entry.GetName() != nullptr ? entry.GetName() : ""; };
    // Read back from a stream we wrote, a list is in order already.
    if (std::is_sorted(entries.begin(), entries.end(),
                       [&name](const Entry& a, const Entry& b) { return std::strcmp(name(a), name(b)) < 0; }))
        return;
    // Keys in a vector (the names' prefixes settle most comparisons without visiting the names),
    // sorted in place with the position as the last key, so equal names keep their order as a
    // stable sort keeps them; then the nodes are relinked in that order.
    struct CKey {
        CNamePrefix prefix;
        const char* name;
        std::size_t position;
        typename std::list<Entry>::iterator entry;
    };
    std::vector<CKey> keys;
    keys.reserve(entries.size());
    for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        keys.push_back(CKey{CNamePrefix(name(*entry)), name(*entry), keys.size(), entry});
    std::sort(keys.begin(), keys.end(), [](const CKey& a, const CKey& b) {
        if (a.prefix.high != b.prefix.high)
            return a.prefix.high < b.prefix.high;
        if (a.prefix.low != b.prefix.low)
            return a.prefix.low < b.prefix.low;
        if (a.prefix.IsFull()) {
            const int order = std::strcmp(a.name + 2 * sizeof a.prefix.high, b.name + 2 * sizeof b.prefix.high);
            if (order != 0)
                return order < 0;
        }
        return a.position < b.position;
    });
    std::list<Entry> sorted;
    for (const CKey& key : keys)
        sorted.splice(sorted.end(), entries, key.entry);
    entries.swap(sorted);
}

template <class Entry>
bool WriteSection(Serialization::IWriteDataStream& stream, const CSection& section, const std::list<Entry>& entries)
{
    if (entries.empty())
        return true;
    const Serialization::TStdContainerSerializer<Entry> writer(entries, section.item);
    return stream.WriteObject(section.key, writer);
}

// A section absent from a full stream empties its list; a section the version does not know yet is
// not read at all (its list stays).
template <class Entry>
bool ReadSection(const Serialization::IReadDataStream& stream, const CSection& section, std::int32_t version,
                 std::list<Entry>& entries, Core::TIArgCommand<Entry&>* initializer = nullptr)
{
    const bool partial = stream.IsIncremental();
    if (section.version > 0 && version < section.version && !partial)
        return true;
    Serialization::TStdContainerDeSerializer<Entry> reader(entries, section.item, initializer);
    const bool read = stream.ReadObject(section.key, reader);
    if (!reader.WasRead() && !partial) {
        entries.clear();
        return true;
    }
    return read;
}

} // namespace

CModelState::CModelState(DataModel::Objects::ICustomPropertyInitFactory* initFactory) : m_initFactory(initFactory) {}

Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*>*
CModelState::NewInitCommand(DataModel::Objects::ICustomPropertyInitFactory* initFactory,
                            const DataModel::Objects::IConstCustomPropertyInfo* info)
{
    DataModel::Objects::ICustomPropertyInit* init = initFactory != nullptr ? initFactory->CreateCustomPropertyInit() : nullptr;
    if (init == nullptr)
        return nullptr;
    auto* command = new CCustomPropertyInitCommand(init);
    if (info != nullptr)
        command->Connect(*info);
    return command;
}

CModelState::CModelState(const CModelState& other) : m_initFactory(other.m_initFactory)
{
    CopyFrom(other);
}

CModelState::CModelState(CModelState&& other)
    : m_params(std::move(other.m_params)), m_curves(std::move(other.m_curves)), m_surfaces(std::move(other.m_surfaces)),
      m_strings(std::move(other.m_strings)), m_properties(std::move(other.m_properties)),
      m_collectionCounts(std::move(other.m_collectionCounts)), m_groups(std::move(other.m_groups)),
      m_meta(std::move(other.m_meta)), m_context(other.m_context), m_initFactory(other.m_initFactory),
      m_initsReady(other.m_initsReady), m_partial(other.m_partial), m_nestingDepth(other.m_nestingDepth)
{
}

CModelState& CModelState::operator=(const CModelState& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CModelState::~CModelState() = default;

void CModelState::CopyFrom(const CModelState& other)
{
    m_params = other.m_params;
    m_curves = other.m_curves;
    m_surfaces = other.m_surfaces;
    m_strings = other.m_strings;
    m_properties = other.m_properties;
    m_collectionCounts = other.m_collectionCounts;
    m_groups = other.m_groups;
    m_meta = other.m_meta;
    m_context = other.m_context;
    m_initFactory = other.m_initFactory;
    m_initsReady = other.m_initsReady;
    m_partial = other.m_partial;
    m_nestingDepth = other.m_nestingDepth;
}

void CModelState::Clear()
{
    m_params.clear();
    m_curves.clear();
    m_surfaces.clear();
    m_strings.clear();
    m_properties.clear();
    m_collectionCounts.clear();
    m_groups.clear();
    m_meta.clear();
    m_context.Clear();
    m_initsReady = false;
    m_partial = false;
}

void CModelState::SetCapture(DataModel::Objects::ICustomPropertyInitFactory* initFactory)
{
    if (initFactory == m_initFactory)
        return;
    m_initFactory = initFactory;
    for (CPropertyEntry& entry : m_properties)
        entry.SetCommand(NewInitCommand(initFactory, nullptr));
    for (CStateEntry& entry : m_groups)
        entry.GetValue().SetCapture(initFactory);
    for (CStateEntry& entry : m_meta)
        entry.GetValue().SetCapture(initFactory);
    m_initsReady = initFactory != nullptr;
}

void CModelState::SortLists()
{
    SortByName(m_params);
    SortByName(m_curves);
    SortByName(m_surfaces);
    SortByName(m_strings);
    SortByName(m_properties);
    SortByName(m_collectionCounts);
    SortByName(m_groups);
    SortByName(m_meta);
}

bool CModelState::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", kVersion);
    // Every section is written even after a failure.
    result = WriteSection(stream, kParams, m_params) && result;
    result = WriteSection(stream, kCurves, m_curves) && result;
    result = WriteSection(stream, kSurfaces, m_surfaces) && result;
    result = WriteSection(stream, kStrings, m_strings) && result;
    result = WriteSection(stream, kCollectionCounts, m_collectionCounts) && result;
    result = WriteSection(stream, kProperties, m_properties) && result;
    result = WriteSection(stream, kGroups, m_groups) && result;
    result = WriteSection(stream, kMeta, m_meta) && result;
    return result;
}

bool CModelState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    if (const Containers::IConstNamedAttributes* context = stream.GetContext())
        m_context = *context;
    else
        m_context.Clear();
    m_partial = stream.IsIncremental();
    // Nesting is bounded: a deeper state reads nothing.
    if (m_nestingDepth > kMaxNestingDepth)
        return m_partial;

    std::int32_t version = 0;
    if (!stream.ReadInt("version", version))
        version = 0;
    CPropNameValueInit propertyInit(m_initFactory);
    CModelStateNameValueInit nestedInit(m_initFactory, m_nestingDepth + 1);
    bool ok = ReadSection(stream, kParams, version, m_params);
    ok = ReadSection(stream, kCurves, version, m_curves) && ok;
    ok = ReadSection(stream, kSurfaces, version, m_surfaces) && ok;
    ok = ReadSection(stream, kStrings, version, m_strings) && ok;
    ok = ReadSection(stream, kCollectionCounts, version, m_collectionCounts) && ok;
    ok = ReadSection<CPropertyEntry>(stream, kProperties, version, m_properties, &propertyInit) && ok;
    ok = ReadSection<CStateEntry>(stream, kGroups, version, m_groups, &nestedInit) && ok;
    ok = ReadSection<CStateEntry>(stream, kMeta, version, m_meta, &nestedInit) && ok;
    SortLists();
    return ok || m_partial;
}

} // namespace Vesk::AppEngine
