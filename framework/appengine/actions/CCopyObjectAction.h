#pragma once
// "CopyObject": puts a model object on the application's clipboard, as text, as a file path or
// as its serialized value (CObjectDataProvider). A failed copy is silent. Main thread.

#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/actions/CObjectDataProvider.h"

namespace Vesk::AppEngine::GUIActions {

class CCopyObjectAction : public CBaseCustomAction {
public:
    explicit CCopyObjectAction(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override { m_provider.Disconnect(); }

private:
    CObjectDataProvider m_provider;
    std::string m_objectId;
};

class CCopyObjectActionFactory : public TCustomActionFactory<CCopyObjectActionFactory, CCopyObjectAction> {};

} // namespace Vesk::AppEngine::GUIActions
