#pragma once
#include "framework/core/containers/INamedAttributes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vesk::Containers {

// Names mapped to texts: the attributes of markup elements and the serialization context of data
// streams. Names and values are owned copies; an empty name is never stored; a value may be null.
// Names are walked in the order they were first set. The texts live in a few blocks of the set's
// own; a copy makes one block that holds its entries too, so that it costs one allocation however
// many entries it holds (two past a handful, with the index); a text stays where it is until its
// value changes or the set is cleared; a removal may move them all.
// A set made over a caller's room takes its first block there (an element's attributes kept on the
// stack while the element is handled), and a substituted copy (SubstituteAttributeNamesInto) may
// refer to its source's names and unchanged values instead of copying them (AppendShared).
class CNamedAttributes : public virtual INamedAttributes {
public:
    // Storage of the caller's for a set's first block; it must outlive the set.
    template <std::size_t Bytes>
    struct TRoom {
        alignas(std::max_align_t) std::byte bytes[Bytes];
    };
    // Room for the attributes of most elements (a score of entries and the first texts of their
    // own), kept on the stack while an element is handled.
    using CElementRoom = TRoom<768>;

    CNamedAttributes() = default;
    // A set whose first block is room; the set copies nothing into it until it is used.
    template <std::size_t Bytes>
    explicit CNamedAttributes(TRoom<Bytes>& room) : CNamedAttributes(room.bytes, Bytes)
    {
    }
    CNamedAttributes(const CNamedAttributes& other);
    // A copy of other with room for textBytes more of texts in the block of its own: names and
    // values set on the copy that fit there take no allocation of their own.
    CNamedAttributes(const CNamedAttributes& other, std::size_t textBytes);
    explicit CNamedAttributes(const IConstNamedAttributes& other);
    CNamedAttributes& operator=(const CNamedAttributes& other);
    CNamedAttributes& operator=(const IConstNamedAttributes& other);
    ~CNamedAttributes() override;

    const char* GetValue(const char* name) const override;
    IConstValueIterator<const char*>* NewNamesIterator() const override;
    IConstValueIterator<const char*>* NewValuesIterator() const override;
    const CNamedAttributes* AsNamedAttributes() const override { return this; }
    void SetValue(const char* name, const char* value) override;
    void RemoveValue(const char* name) override;
    void Clear() override;
    std::int32_t GetCount() const override;

    // One name and its value; first and second as the iterator accessors of pairs read them.
    struct SEntry {
        const char* first;
        const char* second;
        std::uint32_t hash;   // of the name
        std::uint16_t lead;   // the name's first two bytes (see Lead)
        bool ownedValue : 1;  // second was made with new[] on its own, not in the blocks
        bool sharedName : 1;  // first is another set's (AppendShared)
        bool sharedValue : 1; // second is another set's: replaced, never written over
    };
    // The entries in order: in storage of their own, or at the head of a block the set made for its
    // texts, used until they outgrow it.
    class CEntries {
    public:
        using const_iterator = const SEntry*;
        CEntries() = default;
        CEntries(const CEntries&) = delete;
        CEntries& operator=(const CEntries&) = delete;
        ~CEntries() { FreeOwn(); }

        const SEntry* begin() const { return m_data; }
        const SEntry* end() const { return m_data + m_size; }
        SEntry* begin() { return m_data; }
        SEntry* end() { return m_data + m_size; }
        std::size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        const SEntry& operator[](std::size_t position) const { return m_data[position]; }
        SEntry& operator[](std::size_t position) { return m_data[position]; }

        void push_back(const SEntry& entry)
        {
            if (m_size == m_capacity)
                Grow(m_capacity * 2 > 4 ? m_capacity * 2 : 4);
            m_data[m_size++] = entry;
        }
        void reserve(std::size_t count);
        void erase(std::size_t position);
        void clear() { m_size = 0; }
        void swap(CEntries& other) noexcept;
        // Room for count entries in a block of the set; this must hold none.
        void UseBlockStorage(SEntry* storage, std::size_t count);
        // The entries of other, referring to its names and values (see AppendShared), into this
        // empty list with room for them all.
        void ShareAll(const CEntries& other);
        // Bytes of the set's blocks that this uses (none once it has storage of its own).
        std::size_t BlockBytes() const { return m_own ? 0 : m_capacity * sizeof(SEntry); }
        // Empties this; storage in the blocks is let go, for the blocks are about to go.
        void ClearWithBlocks();

    private:
        void Grow(std::size_t count);
        void FreeOwn();

        SEntry* m_data = nullptr;
        std::size_t m_size = 0;
        std::size_t m_capacity = 0;
        bool m_own = false;
    };
    // The entries in order, for walks that need no iterator objects.
    const CEntries& GetEntries() const { return m_entries; }
    // Room for the entries and the texts of another set, made before entries like its are added.
    void Reserve(const CNamedAttributes& like);
    // Room for count entries and textBytes of texts, made before entries are added to this empty set.
    void ReserveEntries(std::size_t count, std::size_t textBytes);
    // Adds the name of another set's entry with the given value, without looking for it (the set
    // must not hold that name: a copy being made entry by entry), referring to that set's name, and
    // to its value when value is that value, instead of copying them: the other set must outlive
    // this one and keep those texts unchanged while this one lives.
    void AppendShared(const SEntry& entry, const char* value);
    // AppendShared with every entry of another set and its own value, into this empty set, with
    // textBytes of room for the values set over them (SetValueAt) and room for moreEntries entries
    // added after them: the same conditions hold.
    void ShareEntries(const CNamedAttributes& other, std::size_t textBytes, std::size_t moreEntries = 0);
    // A copy of length bytes of text as the value of the entry at position, which keeps its name.
    void SetValueAt(std::size_t position, const char* text, std::size_t length);

private:
    CNamedAttributes(std::byte* room, std::size_t bytes);

    struct SBlock;
    struct SBlockDelete {
        void operator()(SBlock* block) const;
    };

    void CopyFrom(const IConstNamedAttributes& other);
    void CopyEntries(const CNamedAttributes& other, std::size_t roomBytes = 0);
    void MakeEntriesBlock(std::size_t count, std::size_t textBytes);
    std::size_t Find(const char* name) const;
    std::size_t FindHeld(const char* name, std::uint16_t lead) const;
    std::size_t FindIndexed(const char* name) const;
    const char* Store(const char* text, std::size_t length);
    void Append(const char* name, const char* value);
    void AppendHashed(const char* name, std::size_t length, std::uint32_t hash, const char* value);
    void AppendEntry(const SEntry& entry);
    void ReplaceValue(SEntry& entry, const char* value);
    void ReleaseValue(SEntry& entry);
    void ReleaseValues();
    void IndexEntries();
    void IndexEntry(std::size_t position);
    // A bit for each of the first entries (two for each: bits 2i and 2i+1 for entry i) whose lead
    // is this one.
    unsigned LeadMatches(std::uint16_t lead) const;
    void Compact();
    // The first byte of a name, and its second one above it (none past the end of a name of one
    // byte); the bit of m_initials for those.
    static std::uint16_t Lead(const char* name)
    {
        const auto first = static_cast<unsigned char>(name[0]);
        return static_cast<std::uint16_t>(first == 0 ? 0 : first | static_cast<unsigned char>(name[1]) << 8);
    }
    static std::uint64_t LeadBit(std::uint16_t lead) { return std::uint64_t{1} << ((lead * 0x9E3779B1u) >> 26); }

    // Up to this many entries a name is looked for by its first two bytes among theirs (m_leads)
    // rather than by hashing it.
    static constexpr std::size_t kScanLimit = 8;

    CEntries m_entries;
    // The first two bytes of the names of the first kScanLimit entries (their lead), side by side
    // so that one compare finds the entries a name may be: the positions past the entries held are
    // never read as such.
    std::uint16_t m_leads[kScanLimit] = {};
    // The blocks holding the names and the values, newest first; never moved while held.
    std::unique_ptr<SBlock, SBlockDelete> m_blocks;
    // Bytes of the blocks' texts that no entry uses any more (removed entries).
    std::size_t m_unused = 0;
    // Past a handful of entries, an open-addressing index by name hash: positions plus one (0 =
    // free), at most half full, a power of two long; a copy copies it as it is.
    std::vector<std::uint32_t> m_slots;
    // A bit for the first two bytes of every name held (LeadBit), left set when a name goes: a name
    // whose bit is clear is absent, as most names the skin handlers ask for are.
    std::uint64_t m_initials = 0;
    // Whether a value may have been made with new[] on its own (ownedValue): most sets never do,
    // and let their entries go without a walk.
    bool m_ownsValues = false;
};

} // namespace Vesk::Containers
