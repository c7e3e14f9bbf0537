#pragma once

// Helpers of CAggregateFilter's declaration API, shared by its input and output declarations.

#include <memory>
#include <string>

#include "framework/core/containers/IVector.h"
#include "framework/core/runtime/IClonableNamedObjectsFactory.h"
#include "framework/datamodel/objects/CNamedObjectsFactoryAggregate.h"

namespace Vesk::Audio::DSP::AggregateDeclarations {

// A copy of a child's record named prefix + name + suffix; with shared metadata, the metadata
// is the shared one, or an aggregate of the shared one and the record's own when it has one.
template <class T, class I>
std::unique_ptr<T> MakeDecoratedCopy(const I& source, const char* prefix, const char* suffix,
                                     const Runtime::IClonableNamedObjectsFactory* metadata)
{
    auto copy = std::make_unique<T>();
    copy->CopyFrom(source);
    if (metadata) {
        if (const Runtime::IClonableNamedObjectsFactory* own = copy->GetFactory()) {
            auto* combined = new DataModel::Objects::CNamedObjectsFactoryAggregate();
            combined->Add(metadata->Clone());
            combined->Add(own->Clone());
            copy->AttachFactory(combined, true);
        } else {
            copy->SetFactory(metadata);
        }
    }
    std::string name = prefix ? prefix : "";
    name += copy->GetName();
    if (suffix)
        name += suffix;
    copy->SetName(name.c_str());
    return copy;
}

inline bool IsDecorated(const char* prefix, const char* suffix, const void* metadata)
{
    return prefix || suffix || metadata;
}

// Maps every record of a child's list with map(index, record), record being a decorated copy
// (of type T, handed over) when a prefix, a suffix or metadata is given, else null. Answers what
// the last call of map answered, -1 for an empty list.
template <class T, class I, class Map>
int32_t MapEach(const Containers::IConstVector<I>& list, const char* prefix, const char* suffix,
                const Runtime::IClonableNamedObjectsFactory* metadata, Map map)
{
    int32_t last = -1;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (IsDecorated(prefix, suffix, metadata))
            last = map(i, MakeDecoratedCopy<T>(list.GetAt(i), prefix, suffix, metadata));
        else
            last = map(i, std::unique_ptr<T>());
    }
    return last;
}

} // namespace Vesk::Audio::DSP::AggregateDeclarations
