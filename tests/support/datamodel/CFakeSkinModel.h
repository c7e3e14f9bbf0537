#pragma once
// A stand-in for the pieces of the skin model that data-model objects call: its dictionary of
// objects with FindModelObject and its message log, and the lists of objects to disconnect and
// to destroy when the model is cleared.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/core/IDestroy.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/datamodel/ModelObjectKindLabels.h"

namespace Vesk::TestSupport {

class CFakeSkinModel {
public:
    ~CFakeSkinModel() { Clear(); }

    void AddObject(const std::string& id, Runtime::IDynamicObject* object) { m_objects[id] = object; }
    Runtime::IDynamicObject* Find(const std::string& id) const
    {
        const auto found = m_objects.find(id);
        return found != m_objects.end() ? found->second : nullptr;
    }
    void AddDisconnectable(Core::IDisconnect* object) { m_disconnect.push_back(object); }
    void AddDestroyable(Core::IDestroy* object) { m_destroy.emplace_back(object); }
    // Disconnects every registered object, then destroys the handed-over ones in reverse order.
    void Clear()
    {
        for (Core::IDisconnect* object : m_disconnect)
            object->Disconnect();
        m_disconnect.clear();
        while (!m_destroy.empty())
            m_destroy.pop_back();
    }

    std::vector<std::string> log;

private:
    std::map<std::string, Runtime::IDynamicObject*> m_objects;
    std::vector<Core::IDisconnect*> m_disconnect;
    std::vector<std::unique_ptr<Core::IDestroy>> m_destroy;
};

// The typed look-up: the object's face I, or null; a required failed look-up is logged.
template <class I>
I* FindModelObject(CFakeSkinModel& model, const char* id, bool required)
{
    Runtime::IDynamicObject* object = id != nullptr ? model.Find(id) : nullptr;
    if (object == nullptr) {
        if (required)
            model.log.push_back(std::string(id != nullptr ? id : "") + ": Unknown identifier (object does not exist).");
        return nullptr;
    }
    I* face = static_cast<I*>(object->GetMember(Runtime::TTypeInfo<I>::Id()));
    if (face == nullptr && required)
        model.log.push_back(std::string(id) + ": Unknown " + DataModel::TModelObjectKindLabel<I>::Label +
                            " identifier (wrong object type).");
    return face;
}

} // namespace Vesk::TestSupport
