#include "framework/core/containers/CNamedAttributes.h"

#include "framework/core/containers/TStdConstValueIterator.h"
#include "framework/core/containers/TStdPairFirstValueAccess.h"
#include "framework/core/containers/TStdPairSecondValueAccess.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/coreutilities/WordHash.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vesk::Containers {

namespace {

// The blocks made for texts added one at a time: the first, and the most a later one doubles to.
constexpr std::size_t kFirstBlockBytes = 256;
constexpr std::size_t kLargestGrownBlockBytes = 64 * 1024;
// Texts of removed entries are dropped once they pass both this and the texts in use.
constexpr std::size_t kUnusedFloor = 4096;
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

std::size_t TextBytes(const char* text)
{
    return text != nullptr ? std::strlen(text) + 1 : 0;
}

// The index's hash of a name, and its length: the name measured at once, then hashed a word at a
// step (most names are longer than a word).
std::uint32_t HashName(const char* name, std::size_t& length)
{
    length = std::strlen(name);
    return static_cast<std::uint32_t>(CoreUtilities::WordHash(name, length));
}

} // namespace

struct CNamedAttributes::SBlock {
    SBlock* next;
    std::size_t size;
    std::size_t used;
    bool callers; // in a caller's room: not freed with the set
    char* Text() { return reinterpret_cast<char*>(this + 1); }

    static SBlock* Make(std::size_t size, SBlock* next)
    {
        auto* block = static_cast<SBlock*>(::operator new(sizeof(SBlock) + size));
        return new (block) SBlock{next, size, 0, false};
    }
};

void CNamedAttributes::SBlockDelete::operator()(SBlock* block) const
{
    while (block != nullptr) {
        SBlock* next = block->next;
        if (!block->callers)
            ::operator delete(block);
        block = next;
    }
}

void CNamedAttributes::CEntries::reserve(std::size_t count)
{
    if (count > m_capacity)
        Grow(count);
}

void CNamedAttributes::CEntries::erase(std::size_t position)
{
    VESK_ASSERT(position < m_size);
    std::memmove(m_data + position, m_data + position + 1, (m_size - position - 1) * sizeof(SEntry));
    --m_size;
}

void CNamedAttributes::CEntries::swap(CEntries& other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_own, other.m_own);
}

void CNamedAttributes::CEntries::UseBlockStorage(SEntry* storage, std::size_t count)
{
    VESK_ASSERT(m_size == 0);
    FreeOwn();
    m_data = storage;
    m_capacity = count;
    m_own = false;
}

void CNamedAttributes::CEntries::ShareAll(const CEntries& other)
{
    VESK_ASSERT(m_size == 0 && m_capacity >= other.m_size);
    for (std::size_t i = 0; i < other.m_size; ++i) {
        SEntry entry = other.m_data[i];
        entry.ownedValue = false;
        entry.sharedName = true;
        entry.sharedValue = entry.second != nullptr;
        m_data[i] = entry;
    }
    m_size = other.m_size;
}

void CNamedAttributes::CEntries::ClearWithBlocks()
{
    m_size = 0;
    if (!m_own) {
        m_data = nullptr;
        m_capacity = 0;
    }
}

// Storage of its own for count entries; storage in a block stays there, unused, until the block goes.
void CNamedAttributes::CEntries::Grow(std::size_t count)
{
    auto* grown = static_cast<SEntry*>(::operator new(count * sizeof(SEntry)));
    if (m_size != 0)
        std::memcpy(grown, m_data, m_size * sizeof(SEntry));
    FreeOwn();
    m_data = grown;
    m_capacity = count;
    m_own = true;
}

void CNamedAttributes::CEntries::FreeOwn()
{
    if (m_own)
        ::operator delete(m_data);
    m_own = false;
}

CNamedAttributes::CNamedAttributes(std::byte* room, std::size_t bytes)
{
    static_assert(alignof(SBlock) <= alignof(std::max_align_t), "a room holds a block at its head");
    VESK_ASSERT(bytes > sizeof(SBlock));
    m_blocks.reset(new (room) SBlock{nullptr, bytes - sizeof(SBlock), 0, true});
}

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other) : INamedAttributes()
{
    CopyEntries(other);
}

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other, std::size_t textBytes) : INamedAttributes()
{
    CopyEntries(other, textBytes);
}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& other)
{
    CopyFrom(other);
}

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other)
{
    if (this != &other) {
        Clear();
        CopyEntries(other);
    }
    return *this;
}

CNamedAttributes& CNamedAttributes::operator=(const IConstNamedAttributes& other)
{
    if (this != &other) {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

CNamedAttributes::~CNamedAttributes()
{
    ReleaseValues();
}

// The entries of another set into this empty one, in the other's order, with them and all their
// texts in one block (and roomBytes to spare in it): its names are distinct and none is empty, so
// none is looked for first.
void CNamedAttributes::CopyEntries(const CNamedAttributes& other, std::size_t roomBytes)
{
    if (other.m_entries.empty())
        return;
    std::size_t bytes = roomBytes;
    for (const SEntry& entry : other.m_entries)
        bytes += TextBytes(entry.first) + TextBytes(entry.second);
    MakeEntriesBlock(other.m_entries.size(), bytes);
    for (const SEntry& entry : other.m_entries) {
        const char* name = Store(entry.first, TextBytes(entry.first) - 1);
        const char* value = entry.second != nullptr ? Store(entry.second, TextBytes(entry.second) - 1) : nullptr;
        m_entries.push_back({name, value, entry.hash, entry.lead, false, false, false});
    }
    std::copy(std::begin(other.m_leads), std::end(other.m_leads), m_leads);
    m_initials = other.m_initials;
    m_slots = other.m_slots;
}

void CNamedAttributes::Reserve(const CNamedAttributes& like)
{
    std::size_t bytes = 0;
    for (const SEntry& entry : like.m_entries)
        bytes += TextBytes(entry.first) + TextBytes(entry.second);
    if (m_entries.empty() && !like.m_entries.empty()) {
        MakeEntriesBlock(like.m_entries.size(), std::max(bytes, kFirstBlockBytes));
        return;
    }
    m_entries.reserve(m_entries.size() + like.m_entries.size());
    if (bytes > 0 && (m_blocks == nullptr || m_blocks->size - m_blocks->used < bytes))
        m_blocks.reset(SBlock::Make(std::max(bytes, kFirstBlockBytes), m_blocks.release()));
}

void CNamedAttributes::ReserveEntries(std::size_t count, std::size_t textBytes)
{
    if (m_entries.empty() && count > 0)
        MakeEntriesBlock(count, textBytes);
}

// A block with room for count entries at its head, which the entries of this empty set use, and
// textBytes of texts after them: the newest block when nothing uses it yet and it is large enough
// (a caller's room), otherwise a new one.
void CNamedAttributes::MakeEntriesBlock(std::size_t count, std::size_t textBytes)
{
    VESK_ASSERT(m_entries.empty());
    const std::size_t entryBytes = count * sizeof(SEntry);
    static_assert(sizeof(SBlock) % alignof(SEntry) == 0, "entries at a block's head must be aligned");
    if (m_blocks == nullptr || m_blocks->used != 0 || m_blocks->size < entryBytes + textBytes)
        m_blocks.reset(SBlock::Make(entryBytes + textBytes, m_blocks.release()));
    m_entries.UseBlockStorage(reinterpret_cast<SEntry*>(m_blocks->Text()), count);
    m_blocks->used = entryBytes;
}

void CNamedAttributes::CopyFrom(const IConstNamedAttributes& other)
{
    if (const auto* same = dynamic_cast<const CNamedAttributes*>(&other)) {
        CopyEntries(*same);
        return;
    }
    std::unique_ptr<IConstValueIterator<const char*>> names(other.NewNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(other.NewValuesIterator());
    if (!names || !values)
        return;
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        SetValue(names->GetValue(), values->GetValue());
}

[[gnu::always_inline]] inline unsigned CNamedAttributes::LeadMatches(std::uint16_t lead) const
{
    static_assert(kScanLimit == 8, "the leads fill one 16-byte compare");
    VESK_ASSERT(m_entries.size() <= kScanLimit);
    const unsigned held = (1u << (2 * m_entries.size())) - 1;
#if defined(__SSE2__)
    const __m128i leads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_leads));
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(lead));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(leads, wanted))) & held;
#else
    unsigned matches = 0;
    for (std::size_t i = 0; i < kScanLimit; ++i)
        matches |= m_leads[i] == lead ? 3u << (2 * i) : 0u;
    return matches & held;
#endif
}

// The position of a held name, or kNotFound. Most names asked for are absent and answered here,
// inline in the callers (all of this file), without the registers the walk below saves.
inline std::size_t CNamedAttributes::Find(const char* name) const
{
    const std::uint16_t lead = Lead(name);
    if ((m_initials & LeadBit(lead)) == 0)
        return kNotFound;
    return FindHeld(name, lead);
}

// Find past the bit of its first bytes, kept out of line (see Find).
[[gnu::noinline]] std::size_t CNamedAttributes::FindHeld(const char* name, std::uint16_t lead) const
{
    if (!m_slots.empty())
        return FindIndexed(name);
    // A handful of entries: their first two bytes, kept side by side, tell most of them apart
    // without a hash or a visit to their texts. A held name is never empty, so an empty name
    // matches no lead; a lead in common ends both names or leaves a third byte to read.
    for (unsigned matches = LeadMatches(lead); matches != 0; matches &= matches - 1) {
        const auto i = static_cast<std::size_t>(__builtin_ctz(matches)) / 2;
        matches &= matches - 1; // the entry's second bit
        if (name[1] == '\0' || std::strcmp(m_entries[i].first + 2, name + 2) == 0)
            return i;
    }
    return kNotFound;
}

// FindHeld past a handful of entries, by the index: kept apart, so that the walk above saves none
// of the registers this needs.
[[gnu::noinline]] std::size_t CNamedAttributes::FindIndexed(const char* name) const
{
    std::size_t length = 0;
    const std::uint32_t hash = HashName(name, length);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const SEntry& entry = m_entries[m_slots[slot] - 1];
        if (entry.hash == hash && std::strcmp(entry.first, name) == 0)
            return m_slots[slot] - 1;
    }
    return kNotFound;
}

// A copy of length bytes of text and a terminator in the blocks. The text may lie in the blocks
// already: blocks never move, so it stays readable while a new one is made.
const char* CNamedAttributes::Store(const char* text, std::size_t length)
{
    const std::size_t bytes = length + 1;
    if (m_blocks == nullptr || m_blocks->size - m_blocks->used < bytes) {
        const std::size_t grown = m_blocks != nullptr ? std::min(m_blocks->size * 2, kLargestGrownBlockBytes) : 0;
        m_blocks.reset(SBlock::Make(std::max({grown, kFirstBlockBytes, bytes}), m_blocks.release()));
    }
    char* copy = m_blocks->Text() + m_blocks->used;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    m_blocks->used += bytes;
    return copy;
}

void CNamedAttributes::Append(const char* name, const char* value)
{
    std::size_t length = 0;
    const std::uint32_t hash = HashName(name, length);
    AppendHashed(name, length, hash, value);
}

void CNamedAttributes::AppendShared(const SEntry& entry, const char* value)
{
    VESK_ASSERT(entry.first != nullptr && entry.first[0] != '\0' && Find(entry.first) == kNotFound);
    const bool sharedValue = value == entry.second;
    const char* storedValue = sharedValue || value == nullptr ? value : Store(value, std::strlen(value));
    AppendEntry({entry.first, storedValue, entry.hash, entry.lead, false, true, sharedValue && value != nullptr});
}

void CNamedAttributes::ShareEntries(const CNamedAttributes& other, std::size_t textBytes, std::size_t moreEntries)
{
    VESK_ASSERT(m_entries.empty());
    if (other.m_entries.empty() && moreEntries == 0)
        return;
    MakeEntriesBlock(other.m_entries.size() + moreEntries, textBytes);
    m_entries.ShareAll(other.m_entries);
    std::copy(std::begin(other.m_leads), std::end(other.m_leads), m_leads);
    m_initials = other.m_initials;
    m_slots = other.m_slots;
}

void CNamedAttributes::SetValueAt(std::size_t position, const char* text, std::size_t length)
{
    VESK_ASSERT(position < m_entries.size());
    const char* stored = Store(text, length);
    SEntry& entry = m_entries[position];
    ReleaseValue(entry);
    entry.second = stored;
}

void CNamedAttributes::AppendHashed(const char* name, std::size_t length, std::uint32_t hash, const char* value)
{
    const char* storedName = Store(name, length);
    const char* storedValue = value != nullptr ? Store(value, std::strlen(value)) : nullptr;
    AppendEntry({storedName, storedValue, hash, Lead(storedName), false, false, false});
}

void CNamedAttributes::AppendEntry(const SEntry& entry)
{
    if (m_entries.size() < kScanLimit)
        m_leads[m_entries.size()] = entry.lead;
    m_entries.push_back(entry);
    m_initials |= LeadBit(entry.lead);
    if (m_entries.size() > kScanLimit && m_entries.size() * 2 <= m_slots.size())
        IndexEntry(m_entries.size() - 1);
    else if (m_entries.size() > kScanLimit)
        IndexEntries();
}

// A value no longer than the one held is written over it (it may be a part of it) unless the held
// one is another set's; a longer one goes into the room left in the newest block when it fits
// there, otherwise it gets an allocation of its own.
void CNamedAttributes::ReplaceValue(SEntry& entry, const char* value)
{
    if (value != nullptr) {
        const std::size_t length = std::strlen(value);
        if (entry.second != nullptr && !entry.sharedValue && length <= std::strlen(entry.second)) {
            char* held = const_cast<char*>(entry.second);
            std::memmove(held, value, length);
            held[length] = '\0';
            return;
        }
        if (m_blocks != nullptr && m_blocks->size - m_blocks->used > length) {
            const char* stored = Store(value, length);
            ReleaseValue(entry);
            entry.second = stored;
            return;
        }
    }
    char* copy = Core::DuplicateText(value);
    ReleaseValue(entry);
    entry.second = copy;
    entry.ownedValue = copy != nullptr;
    m_ownsValues = m_ownsValues || entry.ownedValue;
}

// The held value let go before another takes its place: its own allocation freed, or its bytes
// in the blocks noted as unused.
void CNamedAttributes::ReleaseValue(SEntry& entry)
{
    if (entry.ownedValue)
        delete[] entry.second;
    else if (!entry.sharedValue)
        m_unused += TextBytes(entry.second);
    entry.ownedValue = false;
    entry.sharedValue = false;
}

void CNamedAttributes::ReleaseValues()
{
    if (!m_ownsValues)
        return;
    m_ownsValues = false;
    for (const SEntry& entry : m_entries) {
        if (entry.ownedValue)
            delete[] entry.second;
    }
}

void CNamedAttributes::IndexEntries()
{
    for (std::size_t i = 0; i < std::min(m_entries.size(), kScanLimit); ++i)
        m_leads[i] = m_entries[i].lead;
    m_slots.clear();
    if (m_entries.size() <= kScanLimit)
        return;
    std::size_t size = 32;
    while (size < m_entries.size() * 4)
        size *= 2;
    m_slots.assign(size, 0);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        IndexEntry(i);
}

void CNamedAttributes::IndexEntry(std::size_t position)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = m_entries[position].hash & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = static_cast<std::uint32_t>(position + 1);
}

// The texts in use into one new block, the old blocks dropped.
void CNamedAttributes::Compact()
{
    CNamedAttributes compact(*this);
    ReleaseValues();
    m_entries.swap(compact.m_entries);
    m_blocks.swap(compact.m_blocks);
    m_slots.swap(compact.m_slots);
    m_unused = 0;
    compact.m_entries.clear(); // the swapped-out entries own nothing any more
}

const char* CNamedAttributes::GetValue(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const std::size_t found = Find(name);
    return found != kNotFound ? m_entries[found].second : nullptr;
}

IConstValueIterator<const char*>* CNamedAttributes::NewNamesIterator() const
{
    return new TStdConstValueIterator<const char*, CEntries, TStdPairFirstValueAccess<const char*>>(m_entries);
}

IConstValueIterator<const char*>* CNamedAttributes::NewValuesIterator() const
{
    return new TStdConstValueIterator<const char*, CEntries, TStdPairSecondValueAccess<const char*>>(m_entries);
}

void CNamedAttributes::SetValue(const char* name, const char* value)
{
    if (name == nullptr)
        return;
    const std::size_t found = Find(name);
    if (found != kNotFound) {
        SEntry& entry = m_entries[found];
        // The same text again (a define set for every element) keeps its copy.
        if (entry.second == value || (entry.second != nullptr && value != nullptr && std::strcmp(entry.second, value) == 0))
            return;
        ReplaceValue(entry, value);
        return;
    }
    if (name[0] == '\0')
        return;
    Append(name, value);
}

void CNamedAttributes::RemoveValue(const char* name)
{
    if (name == nullptr)
        return;
    const std::size_t found = Find(name);
    if (found == kNotFound)
        return;
    SEntry& entry = m_entries[found];
    if (!entry.sharedName)
        m_unused += TextBytes(entry.first);
    ReleaseValue(entry);
    m_entries.erase(found);
    IndexEntries();
    std::size_t inUse = 0;
    for (SBlock* block = m_blocks.get(); block != nullptr; block = block->next)
        inUse += block->used;
    inUse -= m_unused + m_entries.BlockBytes();
    if (m_unused > kUnusedFloor && m_unused > inUse)
        Compact();
}

void CNamedAttributes::Clear()
{
    ReleaseValues();
    m_entries.ClearWithBlocks();
    m_blocks.reset();
    m_slots.clear();
    m_unused = 0;
    m_initials = 0;
}

std::int32_t CNamedAttributes::GetCount() const
{
    return static_cast<std::int32_t>(m_entries.size());
}

} // namespace Vesk::Containers
