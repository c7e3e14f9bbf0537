#pragma once
// The one typed lookup of the skin engine: an identifier resolved to one interface of a registered
// object, with the two lookup errors. Connect commands, runtime objects, application actions and
// widget elements all resolve identifiers through it. Runs on the thread of the model that holds
// the dictionary, without lock.

#include "framework/appengine/model/IAppObjectsDictionary.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/core/runtime/EventProviderTypeInfo.h"
#include "framework/datamodel/IConstCollection.h"
#include "framework/datamodel/ModelObjectKindLabels.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::AppEngine {

// What a lookup asks an object for (Id, a type id) and how it names the wanted kind in the
// wrong-type message (Word). The capture interfaces take the data model's labels.
template <class I>
struct TTypedObjectKind {
    static const char* Id() { return Runtime::TTypeInfo<I>::Id(); }
    static constexpr const char* Word = DataModel::TModelObjectKindLabel<I>::Label;
};

#define VESK_TYPED_OBJECT_KIND(INTERFACE, ID, WORD)                                                                              \
    template <>                                                                                                                  \
    struct TTypedObjectKind<INTERFACE> {                                                                                         \
        static const char* Id() { return ID; }                                                                                   \
        static constexpr const char* Word = WORD;                                                                                \
    }

VESK_TYPED_OBJECT_KIND(DataModel::ICaptureCurve, Runtime::TTypeInfo<DataModel::ICaptureCurve>::Id(), "curve");
VESK_TYPED_OBJECT_KIND(DataModel::ICaptureSurface, Runtime::TTypeInfo<DataModel::ICaptureSurface>::Id(), "surface");
VESK_TYPED_OBJECT_KIND(DataModel::Objects::IConstAction, DataModel::Objects::IConstAction::InterfaceId, "action");
VESK_TYPED_OBJECT_KIND(Core::IEventProvider, Runtime::TTypeInfo<Core::IEventProvider>::Id(), "event");
VESK_TYPED_OBJECT_KIND(ISkinModel, Runtime::TTypeInfo<ISkinModel>::Id(), "model");
VESK_TYPED_OBJECT_KIND(DataModel::IConstCollection, Runtime::TTypeInfo<DataModel::IConstCollection>::Id(),
                       "read only collection");

#undef VESK_TYPED_OBJECT_KIND

// Logs "<id>: Unknown identifier (object does not exist)." (found false) or "<id>: Unknown <word>
// identifier (wrong object type)." as an error of level 0; nothing without a log.
void ReportLookupFailure(Core::IMessageLog* log, const char* identifier, bool found, const char* word);

// The same, to the dictionary's log when it has one.
void ReportTypedLookupFailure(const IConstAppObjectsDictionary& dictionary, const char* identifier, bool found, const char* word);

// The object's interface I, or null when the identifier (exact, case-sensitive) names nothing or
// an object without I. A failed mandatory lookup is logged; an optional one fails quietly. A
// read-only lookup also finds writable objects of its kind, a writable one only writable ones.
template <class I>
[[nodiscard]] I* GetTypedObject(const IConstAppObjectsDictionary& dictionary, const char* identifier, bool mandatory)
{
    Runtime::IDynamicObject* object = identifier != nullptr ? dictionary.Find(identifier) : nullptr;
    if (object == nullptr) {
        if (mandatory)
            ReportTypedLookupFailure(dictionary, identifier, false, nullptr);
        return nullptr;
    }
    I* face = static_cast<I*>(object->GetMember(TTypedObjectKind<I>::Id()));
    if (face == nullptr && mandatory)
        ReportTypedLookupFailure(dictionary, identifier, true, TTypedObjectKind<I>::Word);
    return face;
}

// Any registered object: only its existence is checked.
template <>
[[nodiscard]] inline Runtime::IDynamicObject*
GetTypedObject<Runtime::IDynamicObject>(const IConstAppObjectsDictionary& dictionary, const char* identifier, bool mandatory)
{
    Runtime::IDynamicObject* object = identifier != nullptr ? dictionary.Find(identifier) : nullptr;
    if (object == nullptr && mandatory)
        ReportTypedLookupFailure(dictionary, identifier, false, nullptr);
    return object;
}

// The name under which the data model's connect command (TConnectCommand) finds its lookup.
template <class I>
[[nodiscard]] I* FindModelObject(const IConstAppObjectsDictionary& dictionary, const char* identifier, bool mandatory)
{
    return GetTypedObject<I>(dictionary, identifier, mandatory);
}

} // namespace Vesk::AppEngine
