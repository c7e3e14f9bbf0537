/*
 * Ties an item's own skin data to the parent's model: Disconnect undoes the tie once, and look-ups
 * go by the item's name as a prefix.
 */
#include "framework/appengine/ui/CSkinUICollectionItem.h"

#include <string>

#include "framework/appengine/model/SkinModelSharing.h"

namespace Vesk::AppEngine {

CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI& parent, const char* name)
    : m_parent(parent), m_skinData(parent.GetModel().GetTimerProvider(), parent.GetModel().GetThreadInvoker(), &parent,
                                   parent.GetModel().GetPropertyFactory(), nullptr)
{
    m_skinData.GetModel().SetName(name);
}

CSkinUICollectionItem::~CSkinUICollectionItem()
{
    CSkinUICollectionItem::Disconnect();
}

void CSkinUICollectionItem::Disconnect()
{
    if (!m_connected)
        return;
    m_connected = false;
    if (m_skinData.IsCapturing())
        m_skinData.EndCapture();
    // Goes before Clear, while the item's model still holds the objects to be taken out of the
    // parent's.
    RemoveImportedObjects(m_parent.GetModel(), m_skinData.GetModel());
    m_skinData.Clear();
}

Runtime::IDynamicObject* CSkinUICollectionItem::FindObject(const char* localId)
{
    CSkinModel& model = m_skinData.GetModel();
    // With the name "row3" and the id "gain" the object sought is "row3.gain"; a null id gives
    // "row3.".
    std::string name = model.GetName() != nullptr ? model.GetName() : "";
    if (!name.empty())
        name.append(".").append(localId != nullptr ? localId : "");
    return model.GetObjects().Find(name.c_str());
}

} // namespace Vesk::AppEngine
