#include "framework/appengine/model/CustomActionTypes.h"

#include <memory>
#include <string>

#include "framework/appengine/model/CCustomActionConnect.h"
#include "framework/appengine/model/CCustomActionWrapper.h"
#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CPreProAppModel.h"
#include "framework/appengine/model/CSkinModelFactory.h"

namespace Vesk::AppEngine {

namespace {

ICustomAction* NewAction(const SActionFactoryEntry& type, const Containers::IConstNamedAttributes& attributes)
{
    ICustomActionFactory* factory = type.factory.Get();
    return factory != nullptr ? factory->CreateAction(attributes) : nullptr;
}

} // namespace

bool CreateCustomAction(const SActionFactoryEntry& type, const Containers::IConstNamedAttributes& attributes)
{
    CSkinModelFactory* factory = type.creatingFactory;
    if (factory == nullptr)
        return false;
    const char* id = attributes.GetValue("id");
    if (id == nullptr || *id == '\0') {
        if (Core::IMessageLog* log = factory->GetMessageLog()) {
            const std::string text = "Cannot create action of type " + type.name + ": id field is empty.";
            log->Log(0, text.c_str(), 0);
        }
        return false;
    }
    if (!factory->GetRequiredSet().Contains(id))
        return true;
    ICustomAction* action = NewAction(type, attributes);
    if (action == nullptr)
        return false;
    auto* wrapper = new CCustomActionWrapper(action);
    factory->QueueLinkCommand(new CCustomActionConnect(*factory, *action));
    CModelAttributeGroups groups(*factory);
    bool result = groups.ExposeEnabled(*wrapper, attributes, "");
    result = groups.ReadMetadataAttributes(wrapper->GetInfoRecord(), attributes, "") && result;
    result = factory->GetSkinModel().AddActionWrapper(id, wrapper, &factory->GetRequiredSet(), 1) && result;
    return result;
}

bool PreParseCustomAction(const SActionFactoryEntry& type, const Containers::IConstNamedAttributes& attributes)
{
    CSkinModelFactory* factory = type.creatingFactory;
    if (factory == nullptr)
        return false;
    std::unique_ptr<ICustomAction> action(NewAction(type, attributes));
    if (action == nullptr)
        return false;
    CPreProAppModel recorder(factory->GetRequiredSet(), factory->GetSkinModel());
    Core::IMessageLog* previous = action->SetMessageLog(nullptr);
    (void)action->Connect(recorder);
    action->Disconnect();
    action->SetMessageLog(previous);
    return true;
}

} // namespace Vesk::AppEngine
