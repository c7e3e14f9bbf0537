#pragma once

namespace Vesk::DataModel {
class IDataModelPersistencyPolicy;
}
namespace Vesk::DataModel::Objects {
class ICustomPropertyInitFactory;
}
namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::AppEngine {

// What the dynamic objects of model objects are built with. A plain record of references, none
// owned, each may be null: the skin model fills it with the process-wide policy, its own
// custom-property init factory and its own invoker; other users (shared metadata, the plug-in
// data loader) leave them null. Whatever it names must outlive the objects built with it.
struct CModelObjectBuildContext {
    // Given to the content serializers of object groups.
    const DataModel::IDataModelPersistencyPolicy* m_policy = nullptr;
    // Gives custom-property file loaders and deserializers their initialisation commands.
    DataModel::Objects::ICustomPropertyInitFactory* m_initFactory = nullptr;
    // The thread on which delayed custom-property values are applied.
    System::IThreadInvoker* m_invoker = nullptr;
    // The folder that custom-property files are loaded from: paths given to a file loader (they
    // may come from a state, a preset or a script) must lead inside it. Null or empty: paths are
    // used as given. Copied by each loader when it is built.
    const char* m_filesFolder = nullptr;
};

} // namespace Vesk::AppEngine
