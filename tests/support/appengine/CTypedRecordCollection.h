/*
 * Keeps records whose columns are real capture strings and parameters, reachable in two ways. Code
 * under test goes through GetItem, FindObject and then GetMember with an interface id; the test
 * goes through Item and then String or Param to the same objects, so either side sees what the
 * other wrote. SetCount adds or drops records at the end and raises the changing and changed
 * events around the work.
 */
#pragma once
// A writable collection of typed records for tests of actions that read and fill collections: each item
// holds one string or parameter per column, found by the column's name as a skin collection item
// finds its objects. SetCount makes or removes items at the end. Test thread.
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/ICollectionItem.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"

namespace Vesk::TestSupport {

class CTypedRecordCollection : public DataModel::ICollection {
public:
    // Columns named "s:name" are strings, "p:name" parameters.
    explicit CTypedRecordCollection(std::vector<std::string> columns) : m_columns(std::move(columns)) {}

    // One item of the collection: an object per column, all created up front, so a column's object
    // lives as long as its record.
    class CRecord : public DataModel::ICollectionItem {
    public:
        explicit CRecord(const std::vector<std::string>& columns)
        {
            for (const std::string& column : columns) {
                auto object = std::make_unique<CFaces>();
                // Drops the two-character prefix: "s:title" is found as "title". A column text
                // shorter than two characters makes substr throw.
                object->name = column.substr(2);
                // The first character alone picks the kind, and anything other than 's' makes a
                // parameter.
                if (column[0] == 's') {
                    object->string = std::make_unique<DataModel::Objects::CCaptureString>();
                    // Converted to the interface type before it is stored as void*, because a base
                    // class may sit at another address than the whole object. A reader casts the
                    // void* straight back to the interface named by the id, so the stored address
                    // must be that interface's own.
                    DataModel::ICaptureString* face = object->string.get();
                    object->faces = {{Runtime::TTypeInfo<DataModel::ICaptureString>::Id(), face},
                                     {Runtime::TTypeInfo<DataModel::IConstCaptureString>::Id(),
                                      static_cast<DataModel::IConstCaptureString*>(face)}};
                } else {
                    object->param = std::make_unique<DataModel::Objects::CCaptureParam>();
                    object->param->GetInfoRecord().SetMin(-1e9);
                    object->param->GetInfoRecord().SetMax(1e9);
                    // Same rule as for strings: the writable and the read-only interface are each
                    // stored under their own id with their own address.
                    DataModel::ICaptureParam* face = object->param.get();
                    object->faces = {{Runtime::TTypeInfo<DataModel::ICaptureParam>::Id(), face},
                                     {Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id(),
                                      static_cast<DataModel::IConstCaptureParam*>(face)}};
                }
                m_objects.push_back(std::move(object));
            }
        }
        Runtime::IDynamicObject* FindObject(const char* localId) override
        {
            // A linear search in column order, so of two columns with the same name the first is
            // found, even when their kinds differ.
            for (const auto& object : m_objects) {
                if (object->name == localId)
                    return object.get();
            }
            return nullptr;
        }
        void Disconnect() override {}
        // The name must be that of a string column: an unknown name gives a null object, and a
        // parameter column has no string to refer to. Param has the same condition the other way
        // round.
        DataModel::Objects::CCaptureString& String(const char* name) { return *Find(name)->string; }
        DataModel::Objects::CCaptureParam& Param(const char* name) { return *Find(name)->param; }

    private:
        // What FindObject returns for a column. Either string or param is set, never both, and
        // faces lists the interface ids it answers to with the matching pointers into that object.
        struct CFaces : Runtime::IDynamicObject {
            std::string name;
            std::unique_ptr<DataModel::Objects::CCaptureString> string;
            std::unique_ptr<DataModel::Objects::CCaptureParam> param;
            std::vector<std::pair<const char*, void*>> faces;
            void* GetMember(const char* id) override
            {
                for (const auto& [faceId, face] : faces) {
                    // Ids are compared by their text, so equal ids stored at different addresses
                    // still match; a null id matches nothing.
                    if (id != nullptr && std::strcmp(id, faceId) == 0)
                        return face;
                }
                return nullptr;
            }
            // The cast is sound because the other overload changes nothing.
            const void* GetMember(const char* id) const override { return const_cast<CFaces*>(this)->GetMember(id); }
        };
        // The downcast holds because FindObject returns nothing but CFaces objects or null.
        CFaces* Find(const char* name) { return static_cast<CFaces*>(FindObject(name)); }
        std::vector<std::unique_ptr<CFaces>> m_objects;
    };

    int GetCount() const override { return static_cast<int>(m_items.size()); }
    void SetCount(int count) override
    {
        // Counts calls, not changes: a call with the present count still adds one and raises both
        // events.
        ++setCounts;
        // Raised before any record is touched, so a listener gets the new count while GetCount and
        // the items still show the old state. Going from 3 to 1, it hears 1 and can still read all
        // three.
        m_changing.Notify(count);
        // Records go from the end, so the first ones keep their contents and addresses, while
        // references to a dropped record become invalid.
        while (static_cast<int>(m_items.size()) > count)
            m_items.pop_back();
        while (static_cast<int>(m_items.size()) < count)
            m_items.push_back(std::make_unique<CRecord>(m_columns));
        // Comes last, so that listeners find the new count and records already in place.
        m_changed.Notify();
    }
    void Disconnect() override {}
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_changing; }
    Core::IEventProvider& GetCountChangedEvent() override { return m_changed; }
    DataModel::ICollectionItem* GetItem(int index) override
    {
        return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
    }
    bool Precompile() override { return true; }
    const DataModel::Objects::IConstParamInfo* GetCountInfo() const override { return nullptr; }

    // Unlike GetItem, which answers null out of range, this does not check the index: it must be
    // from 0 to GetCount() - 1.
    CRecord& Item(int index) { return *m_items[static_cast<std::size_t>(index)]; }
    int setCounts = 0;

private:
    std::vector<std::string> m_columns;
    std::vector<std::unique_ptr<CRecord>> m_items;
    Core::TArgEventProvider<int> m_changing;
    Core::CEventProvider m_changed;
};

} // namespace Vesk::TestSupport
