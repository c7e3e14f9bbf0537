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

// What the dynamic objects of model objects are built with. A plain record of three references,
// none owned, each may be null: the skin model fills it with the process-wide policy, its own
// custom-property init factory and its own invoker; other users (shared metadata, the plug-in
// data loader) leave all three null. Whatever it names must outlive the objects built with it.
struct CModelObjectBuildContext {
    // Given to the content serializers of object groups.
    const DataModel::IDataModelPersistencyPolicy* m_policy = nullptr;
    // Gives custom-property file loaders and deserializers their initialisation commands.
    DataModel::Objects::ICustomPropertyInitFactory* m_initFactory = nullptr;
    // The thread on which delayed custom-property values are applied.
    System::IThreadInvoker* m_invoker = nullptr;
};

} // namespace Vesk::AppEngine
