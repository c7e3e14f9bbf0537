/*
 * Walks the plug-ins of one VST 2 module by running its entry and asking the resulting effect for
 * its category. A shell's effect stays open in m_shell and Next asks it for one more sub-plug-in
 * at a time, while a plain plug-in is opened, read and closed within First. First has to come
 * before Next, and an m_id of -1 marks the end.
 */
#include "audio/pluginhost/vst2/CVSTShellIterator.h"

#include "audio/pluginhost/vst2/VSTText.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::VSTHost {

using namespace Platform::Vst2;

namespace {

std::string ReadText(AEffect* effect, int32_t opcode, std::size_t capacity)
{
    char buffer[256] = {};
    effect->dispatcher(effect, opcode, 0, 0, buffer, 0.0f);
    return RepairedText(buffer, std::min(capacity, sizeof(buffer)));
}

} // namespace

void CVSTShellIterator::First()
{
    // Set before anything can fail, so a failed load or entry leaves the iterator at its end.
    m_id = -1;
    // A shell lists its plug-ins once: a new instance lists them again from the first.
    if (m_shell != nullptr) {
        m_shell->dispatcher(m_shell, effClose, 0, 0, nullptr, 0.0f);
        m_shell = nullptr;
    }
    // A bundle loaded by an earlier First is kept until Reset, so listing again skips the load.
    if (m_module.bundle == nullptr && !LoadVSTModule(m_path.c_str(), m_module))
        return;
    AEffect* effect = RunVSTEntry(m_module, 0);
    if (effect == nullptr)
        return;
    // No adapter behind this instance: the host callback answers its defaults.
    effect->resvd1 = 0;
    effect->resvd2 = 0;
    if (effect->dispatcher(effect, effGetPlugCategory, 0, 0, nullptr, 0.0f) == kPlugCategShell) {
        m_shell = effect;
        m_vendor = ReadText(effect, effGetVendorString, 256);
        Next();
        return;
    }
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    m_name = ReadText(effect, effGetEffectName, 256);
    if (m_name.empty())
        m_name = System::GetFileNameWithoutExtension(m_path.c_str()).GetString();
    m_vendor = ReadText(effect, effGetVendorString, 256);
    // m_shell stays null here, so the following Next goes straight to the end.
    m_id = 0;
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

void CVSTShellIterator::Next()
{
    if (m_shell == nullptr) {
        m_id = -1;
        return;
    }
    char name[129] = {};
    const VstIntPtr id = m_shell->dispatcher(m_shell, effShellGetNextPlugin, 0, 0, name, 0.0f);
    // The shell answers 0 after its last sub-plug-in. It becomes -1 because 0 already stands for
    // the one plug-in of a plain module.
    m_id = id != 0 ? static_cast<int32_t>(id) : -1;
    m_name = RepairedText(name, 128);
}

void CVSTShellIterator::Reset()
{
    if (m_shell != nullptr) {
        // The effect's code lives in the module, so the effect is closed before the bundle goes.
        m_shell->dispatcher(m_shell, effClose, 0, 0, nullptr, 0.0f);
        m_shell = nullptr;
    }
    if (m_module.bundle != nullptr)
        ReleaseVSTModule(m_module);
    m_id = -1;
}

} // namespace Vesk::Audio::VSTHost
