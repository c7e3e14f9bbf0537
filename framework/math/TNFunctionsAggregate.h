#pragma once
#include <cstdint>
#include <vector>

#include "framework/core/containers/IVector.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TEqualOperatorCopier.h"
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/core/serialization/TVectorDeSerializer.h"
#include "framework/core/serialization/TVectorSerializer.h"

namespace Vesk::Math {

// The base of the objects built from an ordered list of other objects of interface I (a chain, a
// fold). An entry may be empty. With the owned flag 1 every entry belongs to the aggregate.
// Stored as "functions": "itemCount" and the typed records item0, item1, ...
template <class I>
class TNFunctionsAggregate : public virtual I, public virtual Containers::ICount {
public:
    using CEntries = Core::TDynamicVector<const I*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    // count empty entries and the owned flag; the factory's objects start with (0, 0).
    explicit TNFunctionsAggregate(int count = 0, std::int32_t owned = 0) : m_functions(count), m_owned(owned) {}

    // The work of Clone: the same entries, each cloned, owned.
    TNFunctionsAggregate(const TNFunctionsAggregate& other) : m_functions(other.m_functions), m_owned(1)
    {
        const int count = m_functions.GetCount();
        int cloned = 0;
        try {
            for (; cloned < count; ++cloned) {
                if (m_functions[cloned] != nullptr)
                    m_functions[cloned] = m_functions[cloned]->Clone();
            }
        } catch (...) {
            for (int index = 0; index < cloned; ++index)
                delete m_functions[index];
            throw;
        }
    }
    TNFunctionsAggregate& operator=(const TNFunctionsAggregate&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        CEntryWriters writers{&m_functions};
        Serialization::TVectorSerializer<CEntryWriters> list(writers, "item");
        return stream.WriteObject("functions", list);
    }

    ~TNFunctionsAggregate() override { Clear(); }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const bool incremental = stream.IsIncremental();
        const int formerCount = m_functions.GetCount();
        // Records read in place must change private copies, never borrowed (shared) objects.
        if (m_owned != 1 && incremental) {
            for (int index = 0; index < formerCount; ++index) {
                if (m_functions[index] != nullptr)
                    m_functions[index] = m_functions[index]->Clone();
            }
            m_owned = 1;
        }
        const bool owned = m_owned == 1;
        CEntryReaders readers;
        readers.entries.resize(static_cast<std::size_t>(formerCount));
        if (owned) {
            for (int index = 0; index < formerCount; ++index)
                readers.entries[static_cast<std::size_t>(index)].object = const_cast<I*>(m_functions[index]);
        }

        Serialization::TDynamicVectorDeSerializer<CEntryReaders> list(readers, "item");
        if (!stream.ReadObject("functions", list)) {
            // Nothing read so far is attached.
            for (int index = 0; index < readers.GetCount(); ++index) {
                I* object = readers.entries[static_cast<std::size_t>(index)].object;
                if (object != nullptr && (index >= formerCount || object != m_functions[index]))
                    delete object;
            }
            if (!incremental)
                Clear();
            return incremental;
        }

        const int count = readers.GetCount();
        if (owned) {
            for (int index = count; index < formerCount; ++index) {
                delete m_functions[index];
                m_functions[index] = nullptr;
            }
        }
        ResizeEntries(count);
        for (int index = 0; index < count; ++index) {
            I* object = readers.entries[static_cast<std::size_t>(index)].object;
            const bool existing = index < formerCount;
            if (object != nullptr) {
                if (owned && existing && m_functions[index] != object)
                    delete m_functions[index];
                m_functions[index] = object;
            } else if (!(owned && existing)) {
                m_functions[index] = nullptr;
            }
        }
        m_owned = 1;
        return true;
    }

    int GetCount() const override { return m_functions.GetCount(); }

    // Entries beyond a smaller count are destroyed when owned; new positions are empty.
    void SetCount(int count) override
    {
        if (count < 0)
            count = 0;
        for (int index = count; index < m_functions.GetCount(); ++index) {
            if (m_owned == 1)
                delete m_functions[index];
            m_functions[index] = nullptr;
        }
        ResizeEntries(count);
    }

    const I* GetAt(int index) const { return m_functions[index]; }
    // The former entry is destroyed when owned and different from the new one.
    void SetAt(int index, const I* function)
    {
        if (m_owned == 1 && m_functions[index] != function)
            delete m_functions[index];
        m_functions[index] = function;
    }

    // Destroys owned entries and leaves no entries (the storage is released).
    void Clear()
    {
        for (int index = 0; index < m_functions.GetCount(); ++index) {
            if (m_owned == 1)
                delete m_functions[index];
            m_functions[index] = nullptr;
        }
        m_functions.SetCount(0, true);
    }

    bool IsOwned() const { return m_owned == 1; }

protected:
    CEntries m_functions;
    std::int32_t m_owned;

private:
    // One typed record per entry, for the list writer.
    struct CEntryWriters {
        const CEntries* entries;
        int GetCount() const { return entries->GetCount(); }
        Serialization::CTypeSerializer operator[](int index) const { return Serialization::CTypeSerializer((*entries)[index]); }
    };

    // One pointer reader per stored record, for the list reader.
    struct CEntryReader : public virtual Serialization::IDeSerialize {
        I* object = nullptr;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override
        {
            Serialization::TRuntimeDeSerializer<I> reader(&object);
            return reader.DeSerialize(stream);
        }
    };

    struct CEntryReaders {
        std::vector<CEntryReader> entries;
        int GetCount() const { return static_cast<int>(entries.size()); }
        void SetCount(int count, bool) { entries.resize(static_cast<std::size_t>(count)); }
        CEntryReader& operator[](int index) { return entries[static_cast<std::size_t>(index)]; }
    };

    // Resizes the entry storage; positions that come into use are empty.
    void ResizeEntries(int count)
    {
        const int former = m_functions.GetCount();
        m_functions.SetCount(count, true);
        for (int index = former; index < count; ++index)
            m_functions[index] = nullptr;
    }
};

} // namespace Vesk::Math
