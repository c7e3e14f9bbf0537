#pragma once
// Sharing one skin model's objects with another: four free operations over a destination model,
// whose main dictionary receives entries, and a source model.
//
// - ImportModelObjectsMT: for models of two threads (a worker model and its skin). The destination
//   gets a model handle under the source's name and a multi-thread proxy of each exposed object
//   of the source, which it owns.
// - ImportExposedObjects and ImportModelObjects: for models of one thread. The destination
//   borrows the very dynamic objects of the source, which must outlive the entries (or have them
//   removed first with RemoveImportedObjects).
//
// An imported entry is named by the source's name, "." and the object's identifier in the
// source, or by the identifier alone when the source has no name. A filter (null accepts
// everything) decides for each such full name whether it is imported. A taken name in the
// destination fails that entry only (the destination's dictionary logs it); the others are still
// imported and the result is false.

#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/model/ISkinModelExposure.h"

namespace Vesk::AppEngine {

// Main thread (the thread that builds the skin, also when the destination is a worker model);
// takes no lock.
// The source's thread must be running: each proxy connects to its object there, and the
// proxies' changes travel between the two threads through the two models' thread invokers.
// The model handle answers INamedObjectsFactory (a proxy factory over the source's main
// dictionary, owned) and ISkinModel (the source, not owned). Exported, in this order of
// preference, are surfaces, curves, custom properties, actions, parameters and strings, each
// writable kind as a writable proxy; other kinds (groups, collections, event providers, models)
// are not. Both models must be distinct and the source must outlive the destination's entries.
[[nodiscard]] bool ImportModelObjectsMT(ISkinModel& destination, ISkinModel& source, const ISkinModelExposure* filter);

// Main thread (both models on one thread). Borrows every entry of the source's exposed-objects
// dictionary, not owned.
[[nodiscard]] bool ImportExposedObjects(ISkinModel& destination, ISkinModel& source, const ISkinModelExposure* filter);

// Main thread (both models on one thread). Borrows every entry of the source's main dictionary
// whose full name the include filter accepts (null: all) and the exclude filter does not
// contain (null: none).
[[nodiscard]] bool ImportModelObjects(ISkinModel& destination, ISkinModel& source, const ISkinModelExposure* include,
                                      const ISkinModelExposure* exclude);

// Main thread (both models on one thread). For every identifier of the source's main dictionary,
// removes the destination's entry of that very identifier (no prefix) from its three
// dictionaries, but only while that entry holds the source's own dynamic object: an object of
// the destination that merely has the same name stays.
void RemoveImportedObjects(ISkinModel& destination, ISkinModel& source);

} // namespace Vesk::AppEngine
