// The slot action and the document gate: while it is connected the action is a window to ask in,
// a slot whose plug-in the gate held back asks once, and the answer "load it" loads the plug-in
// into every slot that waited for it.
#include <cstring>
#include <memory>

#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/CPluginPathGate.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/IPluginAdmissionListener.h"
#include "audio/pluginhost/common/IRelocatablePluginValue.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio::PluginHost {

namespace {

const IRelocatablePluginValue* RelocatableOf(const IAudioPluginPropertyValue* value)
{
    return value != nullptr ? static_cast<const IRelocatablePluginValue*>(value->GetMember(IRelocatablePluginValue::InterfaceId))
                            : nullptr;
}

// Whether the path the gate admitted is the value's plug-in: its bundle, or the binary in it.
bool NamesValuesPlugin(const IAudioPluginPropertyValue& value, const char* path)
{
    const char* own = value.GetPathText();
    if (own == nullptr || own[0] == '\0' || path == nullptr)
        return false;
    return std::strcmp(own, path) == 0 || GetBundleBinaryPath(own) == path;
}

} // namespace

const char* CLoadAudioPluginAction::GetFileFormatName() const
{
    const IAudioPluginPropertyValue* value = GetSlotValue();
    if (value == nullptr)
        return nullptr;
    if (value->GetMember(kVSTValueClassId) != nullptr)
        return kVSTFormatName;
    return value->GetMember(kVST3ValueClassId) != nullptr ? kVST3FormatName : nullptr;
}

void CLoadAudioPluginAction::RegisterWithGate()
{
    m_admissionGate = GetDocumentPluginGate();
    if (m_admissionGate == nullptr)
        return;
    if (m_admission == nullptr)
        m_admission = std::make_unique<CAdmissionListener>(*this);
    m_admissionGate->AddAdmissionListener(m_admission.get());
}

void CLoadAudioPluginAction::UnregisterFromGate()
{
    // A gate that went uninstalled itself first: it is not touched.
    if (m_admissionGate != nullptr && m_admission != nullptr && GetDocumentPluginGate() == m_admissionGate)
        m_admissionGate->RemoveAdmissionListener(m_admission.get());
    m_admissionGate = nullptr;
}

void CLoadAudioPluginAction::AskAboutHeldBackPlugin()
{
    const IAudioPluginPropertyValue* value = GetSlotValue();
    const IRelocatablePluginValue* relocatable = RelocatableOf(value);
    const char* format = GetFileFormatName();
    if (m_admissionGate == nullptr || relocatable == nullptr || format == nullptr || GetHeldPlugin() != nullptr ||
        std::strcmp(relocatable->GetMissingStatus(), kPluginNotAdmittedStatus) != 0)
        return;
    const std::string path = value->GetPathText() != nullptr ? value->GetPathText() : "";
    const std::string binary = std::strcmp(format, kVST3FormatName) == 0 ? GetBundleBinaryPath(path) : path;
    // Refused again, now with this editor to ask in: the gate asks once.
    (void)m_admissionGate->Admit(format, binary.c_str());
}

void CLoadAudioPluginAction::OnPluginAdmitted(const char* formatName, const char* path)
{
    const IAudioPluginPropertyValue* value = GetSlotValue();
    const char* format = GetFileFormatName();
    if (m_bound.slotWritable == nullptr || value == nullptr || GetHeldPlugin() != nullptr || format == nullptr ||
        formatName == nullptr || std::strcmp(format, formatName) != 0 || !NamesValuesPlugin(*value, path))
        return;
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(value->Clone());
    auto* relocatable =
        copy != nullptr ? static_cast<IRelocatablePluginValue*>(copy->GetMember(IRelocatablePluginValue::InterfaceId)) : nullptr;
    const auto* slot =
        copy != nullptr ? static_cast<const IAudioPluginPropertyValue*>(copy->GetMember(IAudioPluginPropertyValue::InterfaceId))
                        : nullptr;
    if (relocatable != nullptr && slot != nullptr && relocatable->ReloadFromFile(slot->GetPathText()))
        CommitSlotValue(*copy);
}

} // namespace Vesk::Audio::PluginHost
