/*
 * Stores an action's texts and icon; a new icon replaces pointer and flag together, and the former
 * icon is not destroyed here.
 */
#include "framework/datamodel/objects/CActionInfo.h"

namespace Vesk::DataModel::Objects {

CActionInfo::CActionInfo(const char* name, const char* description, const Graphics::I2DGraphics* icon, bool owned)
    : CObjectInfo(name, description), m_icon(icon), m_iconOwned(owned)
{
}

CActionInfo::~CActionInfo() = default;

void CActionInfo::SetGraphics(const Graphics::I2DGraphics* icon, bool owned)
{
    m_icon = icon;
    m_iconOwned = owned;
}

} // namespace Vesk::DataModel::Objects
