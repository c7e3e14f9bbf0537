#pragma once
// The named templates a parser has recorded, persisted as Int "itemsCount" and the Objects "item" + N,
// each holding the String "name" and the Object "value" (the template's recorded tree). Main thread.
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::AppEngine {

class IParsedTemplate;

class IParsedTemplatesMap : public virtual Serialization::ISerializable {
public:
    // Null when absent.
    virtual IParsedTemplate* Find(const char* name) const = 0;
    // The template removed from the map, owned by the caller; null when absent.
    virtual IParsedTemplate* Detach(const char* name) = 0;
};

} // namespace Vesk::AppEngine
