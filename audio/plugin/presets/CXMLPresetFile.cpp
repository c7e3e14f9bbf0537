/*
 * Keeps a preset file's path, the name taken from it and its global index together, and hands
 * loading, with the stored path and index, to the presets object that owns it instead of reading
 * the file here.
 */
#include "audio/plugin/presets/CXMLPresetFile.h"

#include "audio/plugin/presets/CPluginPresets.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::Plugin {

CXMLPresetFile::CXMLPresetFile(CPluginPresets* owner, const char* path, int globalIndex) : m_owner(owner)
{
    SetPath(globalIndex, path);
}

void CXMLPresetFile::SetPath(int globalIndex, const char* path)
{
    m_globalIndex = globalIndex;
    m_path = path != nullptr ? path : "";
    m_name = System::GetFileNameWithoutExtension(m_path.c_str()).GetString();
}

bool CXMLPresetFile::Load(const char* context)
{
    return m_owner != nullptr && m_owner->LoadPresetFileAt(m_path.c_str(), context, m_globalIndex);
}

} // namespace Vesk::Audio::Plugin
