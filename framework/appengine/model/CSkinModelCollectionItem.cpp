/*
 * Gives one collection item a skin model with the parent's timer, invoker and property factory,
 * and takes its objects out of the parent again on disconnect.
 */
#include "framework/appengine/model/CSkinModelCollectionItem.h"

#include <string>

#include "framework/appengine/model/SkinModelSharing.h"

namespace Vesk::AppEngine {

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& parentModel, const char* name)
    : m_parent(parentModel),
      m_model(parentModel.GetTimerProvider(), parentModel.GetThreadInvoker(), parentModel.GetPropertyFactory(), nullptr)
{
    // The name is the first part of the identifiers that FindObject looks up.
    m_model.SetName(name);
}

CSkinModelCollectionItem::~CSkinModelCollectionItem()
{
    CSkinModelCollectionItem::Disconnect();
}

void CSkinModelCollectionItem::Disconnect()
{
    RemoveImportedObjects(m_parent, m_model);
    m_model.Disconnect();
}

Runtime::IDynamicObject* CSkinModelCollectionItem::FindObject(const char* localId)
{
    std::string name = m_model.GetName() != nullptr ? m_model.GetName() : "";
    // Item "slot2" and local id "gain" give "slot2.gain".
    if (!name.empty())
        name.append(".").append(localId != nullptr ? localId : "");
    return m_model.GetObjects().Find(name.c_str());
}

} // namespace Vesk::AppEngine
