/*
 * Reads the object's id and clipboard formats from the element, looks the object up on Connect,
 * and on Execute empties the clipboard before the provider fills it.
 */
#include "framework/appengine/actions/CCopyObjectAction.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/system/CClipboard.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

CCopyObjectAction::CCopyObjectAction(const Containers::IConstNamedAttributes& attributes)
    : m_provider(ReadText(attributes, "copy_context"), ReadText(attributes, "applicative_type")),
      m_objectId(ReadText(attributes, "object_id"))
{
}

bool CCopyObjectAction::Connect(IAppModelConnect& model)
{
    Runtime::IDynamicObject* object = nullptr;
    (void)ConnectId(model, m_objectId, nullptr, object);
    m_provider.SetObject(object);
    // An empty id counts as success for ConnectId but yields no object, so the pointer decides.
    return object != nullptr;
}

void CCopyObjectAction::Execute()
{
    System::IClipboard& clipboard = System::GetClipboard();
    (void)clipboard.Clear();
    (void)m_provider.SaveDataForType(clipboard, nullptr);
}

} // namespace Vesk::AppEngine::GUIActions
