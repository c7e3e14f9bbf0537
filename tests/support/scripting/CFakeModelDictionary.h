#pragma once
// A skin model's object dictionary for script tests: dynamic objects filed by id, over model
// objects that the fixture owns. Parameters come with the faces the skin model gives them; any
// other object is added as a prepared dynamic object (see FakeModelObjects.h), or as a plain
// object of no kind. Objects stay alive until the fixture goes, even after Remove.
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/runtime/CDynamicObjectsDictionary.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/datamodel/FakeModelObjects.h"

#include <memory>
#include <utility>
#include <vector>

namespace Vesk::TestSupport {

class CFakeModelDictionary {
public:
    // Files object under id (the dictionary does not own it; the fixture does).
    Runtime::CDynamicObject& Add(const char* id, std::unique_ptr<Runtime::CDynamicObject> object)
    {
        Runtime::CDynamicObject& added = *object;
        m_objects.push_back(std::move(object));
        m_dictionary.Add(id, &added, false);
        return added;
    }

    // A parameter with the range min..max (clamped, as the model's default) and the start value.
    CRangedParam& AddParam(const char* id, double min = 0.0, double max = 1.0, double value = 0.0, bool writable = true)
    {
        CRangedParam& param = Keep(std::make_unique<CRangedParam>(min, max, value));
        Add(id, MakeParamObject(param, writable));
        return param;
    }

    // An object that answers none of the model's kinds.
    Runtime::CDynamicObject& AddPlain(const char* id) { return Add(id, std::make_unique<Runtime::CDynamicObject>()); }

    // Keeps a model object alive as long as the fixture.
    template <class T>
    T& Keep(std::unique_ptr<T> model)
    {
        T& kept = *model;
        m_models.push_back(std::shared_ptr<void>(std::move(model)));
        return kept;
    }

    void Remove(const char* id) { m_dictionary.Remove(id); }

    Runtime::CDynamicObjectsDictionary& Get() { return m_dictionary; }
    operator const Runtime::IConstDynamicObjectsDictionary&() const { return m_dictionary; }

private:
    // Declared first: the dictionary goes before the objects it points at.
    std::vector<std::shared_ptr<void>> m_models;
    std::vector<std::unique_ptr<Runtime::CDynamicObject>> m_objects;
    Runtime::CDynamicObjectsDictionary m_dictionary;
};

} // namespace Vesk::TestSupport
