#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "framework/core/core/TOwnership.h"
#include "framework/core/coreutilities/WordHash.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/runtime/CEntryBlocks.h"
#include "framework/core/runtime/IDynamicObjectsDictionary.h"

namespace Vesk::Runtime {

// Dynamic objects kept by name. Listeners of the removed event run while the entry is still in
// the dictionary; listeners of the added event run after insertion. Listeners may change the
// dictionary (the entry being added or removed included). Single-threaded: used on the thread
// that owns the model or the skin.
class CDynamicObjectsDictionary : public virtual IDynamicObjectsDictionary {
public:
    using Holder = Core::TOwnership<IDynamicObject>;
    // An entry's holder (kept in the entry itself), with a serial number that tells a re-added entry
    // from the one a pass started with (listeners may remove and re-add names while they run), and
    // the held object itself, so that lookups and walks reach it without going through the holder.
    // The entry also holds its name's copy: in the entry itself when it is short (most are), so
    // that adding a name takes no block of its own and a look-up finds the text beside the entry.
    struct CSlot {
        static constexpr std::size_t kShortNameRoom = 40;

        Holder holder;
        std::uint64_t serial = 0;
        IDynamicObject* object = nullptr;
        std::unique_ptr<char[]> longName;
        char shortName[kShortNameRoom] = {};

        // Takes a copy of name (before the slot goes into the map: a move keeps the copy).
        void KeepName(const char* name);
        const char* Name() const { return longName ? longName.get() : shortName; }
    };
    // An entry's key: the caller's text while a look-up or an insertion runs, then the entry's own
    // copy (the same characters, so the hash and the equality stay as they were). The text is
    // hashed once, eight bytes a step, when the key is made: the map reads the kept hash, a bucket
    // walk compares hashes and reads a text only when they are equal.
    struct CName {
        CName(const char* name) : text(name), hash(CoreUtilities::WordHash(name, std::strlen(name))) {}
        // A copy of an entry's name, with the hash the entry keeps.
        CName(const char* copy, std::size_t keptHash) : text(copy), hash(keptHash) {}
        operator const char*() const { return text; }
        mutable const char* text;
        std::size_t hash;
    };
    struct CNameHash {
        std::size_t operator()(const CName& name) const noexcept { return name.hash; }
    };
    struct CNameEquals {
        bool operator()(const CName& a, const CName& b) const noexcept
        {
            return a.hash == b.hash && std::strcmp(a.text, b.text) == 0;
        }
    };
    // Every look-up of the skin build goes through here: the entries keep their names' hashes.
    // The entries are blocks of the dictionary's own chunks.
    using Map = std::unordered_map<CName, CSlot, CNameHash, CNameEquals, TEntryBlockAllocator<std::pair<const CName, CSlot>>>;

    // Iterator accessors: the held object, writable or const. Entries are expected to hold objects.
    struct CDicoConverter {
        IDynamicObject& operator()(Map::value_type& element) const { return *element.second.object; }
    };
    struct CDicoConstConverter {
        const IDynamicObject& operator()(const Map::value_type& element) const { return *element.second.object; }
    };

    CDynamicObjectsDictionary();
    ~CDynamicObjectsDictionary() override;
    CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
    CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;

    IDynamicObject* Find(const char* name) const override;
    Containers::IIterator<IDynamicObject>* NewIterator() const override;
    Containers::IConstIterator<IDynamicObject>* NewConstIterator() const override;
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override;
    EntryEventProvider& GetAddedEventProvider() const override { return m_added; }
    EntryEventProvider& GetRemovedEventProvider() const override { return m_removed; }

    // Calls visit (name, object) for every entry, in the order of the iterators, without a look-up
    // per name; the object may be null. Visit must not change the dictionary.
    template <class Visit>
    void ForEachEntry(Visit&& visit) const
    {
        for (const Map::value_type& entry : m_map)
            visit(entry.first.text, entry.second.object);
    }

    void Clear() override;
    bool Add(const char* name, IDynamicObject* object, bool owned) override;
    void Remove(const char* name) override;
    IDynamicObject* Detach(const char* name, bool& owned) override;

private:
    // Takes the entry of key out of the map after its listeners ran, provided it is still the
    // entry of that serial (a listener may have removed or replaced it meanwhile); returns its holder,
    // none when the entry went meanwhile.
    std::optional<Holder> Take(const CName& key, std::uint64_t serial);
    // Takes the entry at position out of the map; returns its holder.
    Holder Erase(Map::iterator position);
    // Tells the removed listeners about the entry at position, then takes it out.
    std::optional<Holder> NotifyAndTake(Map::iterator position, const char* name);

    CEntryBlocks m_blocks; // made before the map and gone after it
    mutable Map m_map;     // keys point at their entries' copies; iterators hand out writable objects
    mutable Core::TArgEventProvider<Entry&> m_added;
    mutable Core::TArgEventProvider<Entry&> m_removed;
    std::uint64_t m_nextSerial = 0;
};

} // namespace Vesk::Runtime
