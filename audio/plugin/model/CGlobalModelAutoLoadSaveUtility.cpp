/*
 * Ties a model's state to an XML file for as long as the helper lives. The constructor reads the
 * file and then listens for value changes, each of which makes Save write the state out again; the
 * destructor stops listening.
 */
#include "audio/plugin/model/CGlobalModelAutoLoadSaveUtility.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "framework/core/serialization/CXmlDataObject.h"

namespace Vesk::Audio::Plugin {

namespace {
constexpr const char* kRootName = "Global";

// Cuts only the last extension: "/prefs/global.model.xml" gives "global.model".
std::string FileStem(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
} // namespace

CGlobalModelAutoLoadSaveUtility::CGlobalModelAutoLoadSaveUtility(IPluginSkinModel& model, const char* stateFilePath)
    : m_model(model), m_path(stateFilePath != nullptr ? stateFilePath : "")
{
    const char* name = model.GetName();
    m_objectName = name != nullptr && *name != '\0' ? name : FileStem(m_path);
    Serialization::CXmlDataObject document(kRootName);
    // When the file cannot be loaded, the model keeps the values it came with.
    if (document.LoadFromFile(m_path.c_str()))
        (void)document.ReadObject(m_objectName.c_str(), m_model.GetState());
    // Listening starts after the read, so loading the stored values does not trigger a save.
    m_model.GetChangeEventProvider(0).AddListenerRef(m_save);
}

CGlobalModelAutoLoadSaveUtility::~CGlobalModelAutoLoadSaveUtility()
{
    m_model.GetChangeEventProvider(0).RemoveListenerRef(m_save);
}

void CGlobalModelAutoLoadSaveUtility::Save()
{
    m_dirty = true;
    if (!m_dirty)
        return;
    m_dirty = false;
    // The document is built anew and holds this model's object alone; other content of the old
    // file is not carried over.
    Serialization::CXmlDataObject document(kRootName);
    // A failed write keeps the previous file whole; it is told, there being no caller to tell.
    if (document.WriteObject(m_objectName.c_str(), m_model.GetState()) && !document.SaveToFile(m_path.c_str()))
        std::fprintf(stderr, "Plug-in model: cannot write %s: %s\n", m_path.c_str(), std::strerror(errno));
}

} // namespace Vesk::Audio::Plugin
