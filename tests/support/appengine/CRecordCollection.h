/*
 * Holds items made of named string fields, which the code under test finds by name and writes, and
 * which the test reads back as text through Column. SetCount alone makes and removes items, and
 * notes each requested count for Counts. Every item is built from the same field list, fixed when
 * the collection is constructed.
 */
#pragma once
// A collection whose items hold writable strings under the given field names (or nothing, for
// fields left out), for tests of actions that fill collections. Counts and items follow SetCount
// at once; every count change is recorded. Single-threaded.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/ICollectionItem.h"
#include "framework/datamodel/objects/CCaptureString.h"

namespace Vesk::AppEngine::Testing {

class CRecordItem : public DataModel::ICollectionItem {
public:
    explicit CRecordItem(const std::vector<std::string>& fields)
    {
        // A field left out of the list gets no object at all, so FindObject answers null for it,
        // as for an unknown name.
        for (const std::string& field : fields) {
            auto object = std::make_unique<Runtime::CDynamicObject>();
            // The string is handed over to the dynamic object as its member; the plain pointer
            // kept beside it lets Get read the text without a member lookup, and must not be
            // deleted here.
            auto* string = new DataModel::Objects::CCaptureString;
            (void)object->AddMember(new Core::TOwnership<DataModel::ICaptureString>(string, true),
                                    Runtime::TTypeInfo<DataModel::ICaptureString>::Id());
            m_fields.push_back(SField{field, string, std::move(object)});
        }
    }
    Runtime::IDynamicObject* FindObject(const char* localId) override
    {
        // The name is compared as a std::string, so localId must not be null. With duplicate names
        // the first field wins.
        for (SField& field : m_fields) {
            if (field.name == localId)
                return field.object.get();
        }
        return nullptr;
    }
    void Disconnect() override {}
    // The field's text, "" when the item has no such field.
    std::string Get(const std::string& name) const
    {
        for (const SField& field : m_fields) {
            // A string whose value is null also reads as "", so the result does not tell an unset
            // field from an absent one.
            if (field.name == name)
                return field.string->GetValue() != nullptr ? field.string->GetValue() : "";
        }
        return "";
    }

private:
    // Keeps the borrowed string pointer together with the object that owns it, so neither outlives
    // the other in the list.
    struct SField {
        std::string name;
        DataModel::Objects::CCaptureString* string;
        std::unique_ptr<Runtime::CDynamicObject> object;
    };
    std::vector<SField> m_fields;
};

class CRecordCollection : public DataModel::ICollection {
public:
    explicit CRecordCollection(std::vector<std::string> fields = {"name", "relative_path", "path", "absolute_path",
                                                                  "folder_path"})
        : m_fieldNames(std::move(fields))
    {
    }
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    void SetCount(int count) override
    {
        if (count < 0)
            count = 0;
        // Recorded after the clamp and even when nothing changes: SetCount(-1) notes 0, and two
        // calls with 3 note 3 twice.
        m_counts.push_back(count);
        // Growing has to happen before the resize, which would otherwise fill the new places with
        // null pointers. From 2 items, a count of 5 adds three here and the resize does nothing; a
        // count of 1 skips the loop and the resize drops the last item.
        while (static_cast<int>(m_items.size()) < count)
            m_items.push_back(std::make_unique<CRecordItem>(m_fieldNames));
        m_items.resize(static_cast<std::size_t>(count));
    }
    void Disconnect() override {}
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_countChanging; }
    Core::IEventProvider& GetCountChangedEvent() override { return m_countChanged; }
    DataModel::ICollectionItem* GetItem(int index) override
    {
        return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
    }
    bool Precompile() override { return true; }
    const DataModel::Objects::IConstParamInfo* GetCountInfo() const override { return nullptr; }

    // The field of every item, in order.
    std::vector<std::string> Column(const std::string& field) const
    {
        // One entry per item, so the size equals the count even for a field no item has, which
        // gives empty strings.
        std::vector<std::string> values;
        for (const auto& item : m_items)
            values.push_back(item->Get(field));
        return values;
    }
    const std::vector<int>& Counts() const { return m_counts; }

private:
    std::vector<std::string> m_fieldNames;
    // Held by pointer, so items that remain keep their address when the list grows.
    std::vector<std::unique_ptr<CRecordItem>> m_items;
    std::vector<int> m_counts;
    Core::TArgEventProvider<int> m_countChanging;
    Core::CEventProvider m_countChanged;
};

} // namespace Vesk::AppEngine::Testing
