#include "framework/appengine/model/ModelElementTable.h"

#include <algorithm>

#include "framework/appengine/model/ActionElements.h"
#include "framework/appengine/model/CollectionElements.h"
#include "framework/appengine/model/CurveElements.h"
#include "framework/appengine/model/LinkElements.h"
#include "framework/appengine/model/ScriptElements.h"
#include "framework/appengine/model/SelectorElements.h"
#include "framework/appengine/model/ValueElements.h"

namespace Vesk::AppEngine {

SModelElementHandlers& CModelElementTable::Row(const char* name)
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [name](const auto& row) { return row.first == name; });
    if (found != m_rows.end())
        return found->second;
    return m_rows.emplace_back(name, SModelElementHandlers{}).second;
}

void CModelElementTable::SetParseHandlers(const char* name, ModelStartHandler start, ModelEndHandler end)
{
    SModelElementHandlers& row = Row(name);
    row.parseStart = start;
    row.parseEnd = end;
}

void CModelElementTable::SetPreParseHandlers(const char* name, ModelStartHandler start, ModelEndHandler end)
{
    SModelElementHandlers& row = Row(name);
    row.preParseStart = start;
    row.preParseEnd = end;
}

void AddModelElementGroups(CModelElementTable& table)
{
    AddFactoryElements(table);
    AddValueElements(table);
    AddLinkElements(table);
    AddCurveElements(table);
    AddActionElements(table);
    AddSelectorElements(table);
    AddCollectionElements(table);
    AddScriptElements(table);
}

} // namespace Vesk::AppEngine
