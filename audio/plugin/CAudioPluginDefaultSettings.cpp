#include "audio/plugin/CAudioPluginDefaultSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "audio/plugin/midicontrol/CopyMIDICCSettings.h"
#include "audio/plugin/paths/DataFolders.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TVectorDeSerializer.h"
#include "framework/core/serialization/TVectorSerializer.h"
#include "framework/core/system/Paths.h"
#include "framework/datamodel/objects/IParamPositionMapper.h"

namespace Vesk::Audio::Plugin {

namespace {

using Lock = std::lock_guard<System::CCriticalSection>;
constexpr const char* kItem = "item";

char* NewText(const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

// (channel, controller) of step k of the run (1, 0), (1, 1) ... (16, 127), then again.
void SetRunStep(IMIDICCSetting& setting, int step)
{
    setting.SetChannel(1 + (step / 128) % 16);
    setting.SetNumber(step % 128);
}

} // namespace

CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath& paths)
    : m_skinFile(paths.GetDefaultSkinFile()), m_paths(paths), m_dataFolder(GetModuleDataFolder())
{
}

void CAudioPluginDefaultSettings::TakeRanges(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& from,
                                             CRanges& to)
{
    const int count = std::min(from.GetCount(), kMaxCCSettings);
    to.clear();
    to.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const DataModel::Objects::IConstParamInfo& info = from.GetAt(i);
        const DataModel::Objects::IParamPositionMapper* mapper = info.GetPositionMapper();
        to.push_back(mapper != nullptr ? SRange{mapper->PositionToValue(0.0), mapper->PositionToValue(1.0)}
                                       : SRange{info.GetMin(), info.GetMax()});
    }
}

void CAudioPluginDefaultSettings::SetParamsInfo(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                                                const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs)
{
    {
        const Lock guard(m_inputLock);
        TakeRanges(inputs, m_inputRanges);
        m_inputSettings.GetVector().SetCount(static_cast<int>(m_inputRanges.size()), true);
        MakeDefaultInputCCSettings(m_inputSettings);
    }
    const Lock guard(m_outputLock);
    TakeRanges(outputs, m_outputRanges);
    m_outputSettings.GetVector().SetCount(static_cast<int>(m_outputRanges.size()), true);
    MakeDefaultOutputCCSettings(m_outputSettings);
}

void CAudioPluginDefaultSettings::MakeDefaultInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const
{
    const int count = std::min(static_cast<int>(m_inputRanges.size()), settings.GetCount());
    for (int i = 0; i < count; ++i) {
        IMIDICCSetting& setting = settings.GetAt(i);
        setting.SetMIDIEnabled(false);
        setting.SetAutomationEnabled(true);
        const SRange& range = m_inputRanges[static_cast<std::size_t>(i)];
        setting.SetMin(range.min);
        setting.SetMax(range.max);
        if (count < 128) {
            setting.SetChannel(0);
            setting.SetNumber(i);
        } else {
            SetRunStep(setting, i);
        }
    }
}

void CAudioPluginDefaultSettings::MakeDefaultOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const
{
    const int count = std::min(static_cast<int>(m_outputRanges.size()), settings.GetCount());
    for (int i = 0; i < count; ++i) {
        IMIDICCSetting& setting = settings.GetAt(i);
        setting.SetMIDIEnabled(false);
        setting.SetAutomationEnabled(false);
        const SRange& range = m_outputRanges[static_cast<std::size_t>(i)];
        setting.SetMin(range.min);
        setting.SetMax(range.max);
        SetRunStep(setting, i + 1);
    }
}

void CAudioPluginDefaultSettings::Reset()
{
    {
        const Lock guard(m_skinLock);
        m_skinFile.AssignText(m_paths.GetDefaultSkinFile());
    }
    {
        const Lock guard(m_inputLock);
        MakeDefaultInputCCSettings(m_inputSettings);
    }
    {
        const Lock guard(m_outputLock);
        MakeDefaultOutputCCSettings(m_outputSettings);
    }
    m_refreshRate = m_defaultRefreshRate;
}

void CAudioPluginDefaultSettings::Load()
{
    const char* file = m_paths.GetGlobalSettingsFile();
    if (file == nullptr || *file == '\0')
        return;
    Reset();
    Serialization::CXmlDataObject document("Root", Serialization::CXmlDataObject::eAttributeMode);
    if (document.LoadFromFile(file))
        (void)DeSerialize(document);
}

void CAudioPluginDefaultSettings::Save()
{
    const char* file = m_paths.GetGlobalSettingsFile();
    if (file == nullptr || *file == '\0')
        return;
    const Core::CCharString folder = System::GetFolderPart(file);
    if (!System::CreateDirectories(folder.GetString()))
        return;
    Serialization::CXmlDataObject document("GlobalSettings", Serialization::CXmlDataObject::eAttributeMode);
    // A failed write keeps the previous file whole; it is told, there being no caller to tell.
    if (Serialize(document) && !document.SaveToFile(file))
        std::fprintf(stderr, "Plug-in settings: cannot write %s: %s\n", file, std::strerror(errno));
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteInt("version", kVersion);
    {
        const Lock guard(m_skinLock);
        Core::CCharString skin(m_skinFile);
        (void)System::MakeRelativePath(skin, m_dataFolder.GetString());
        ok = stream.WriteString("skinFile", skin.GetString()) && ok;
    }
    {
        const Lock guard(m_inputLock);
        const Serialization::TVectorSerializer inputs(m_inputSettings.GetVector(), kItem);
        ok = stream.WriteObject("inputCCSettings", inputs) && ok;
    }
    {
        const Lock guard(m_outputLock);
        const Serialization::TVectorSerializer outputs(m_outputSettings.GetVector(), kItem);
        ok = stream.WriteObject("outputCCSettings", outputs) && ok;
    }
    ok = stream.WriteDouble("outputRefreshRate", m_refreshRate) && ok;
    ok = stream.WriteInt("programChangeChannel", m_programChangeChannel) && ok;
    ok = stream.WriteBool("midiOutForInputParamsEnabled", m_midiOutEnabled) && ok;
    return ok;
}

bool CAudioPluginDefaultSettings::ReadSkinFile(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    if (!stream.ReadString("skinFile", text))
        return false;
    const std::unique_ptr<char[]> owned(text);
    Core::CCharString skin(text);
    if (!System::IsAbsolutePath(skin.GetString()) && !System::MakeAbsolutePath(skin, m_dataFolder.GetString()))
        return false;
    const Lock guard(m_skinLock);
    m_skinFile = skin;
    return true;
}

bool CAudioPluginDefaultSettings::ReadCCSettings(const Serialization::IReadDataStream& stream)
{
    bool ok = false;
    {
        const Lock guard(m_inputLock);
        Serialization::TVectorDeSerializer inputs(m_inputSettings.GetVector(), kItem);
        ok = stream.ReadObject("inputCCSettings", inputs);
    }
    const Lock guard(m_outputLock);
    Serialization::TVectorDeSerializer outputs(m_outputSettings.GetVector(), kItem);
    return stream.ReadObject("outputCCSettings", outputs) && ok;
}

// Versions up to 2 stored no usable rate, up to 3 no program change channel.
bool CAudioPluginDefaultSettings::ReadScalars(const Serialization::IReadDataStream& stream, std::int32_t version)
{
    const bool partial = stream.IsIncremental();
    bool ok = true;
    if (version > 2 || partial) {
        double rate = m_refreshRate;
        ok = stream.ReadDouble("outputRefreshRate", rate);
        const bool valid = std::isfinite(rate) && rate >= kMinRefreshRate && rate <= kMaxRefreshRate;
        m_refreshRate = valid ? rate : m_defaultRefreshRate;
    } else {
        m_refreshRate = m_defaultRefreshRate;
    }
    if (version > 3 || partial) {
        std::int32_t channel = m_programChangeChannel;
        ok = stream.ReadInt("programChangeChannel", channel) && ok;
        m_programChangeChannel = channel >= -1 && channel <= 16 ? channel : -1;
    } else {
        m_programChangeChannel = -1;
    }
    if (!stream.ReadBool("midiOutForInputParamsEnabled", m_midiOutEnabled) && !partial)
        m_midiOutEnabled = false;
    return ok;
}

bool CAudioPluginDefaultSettings::DeSerialize(const Serialization::IReadDataStream& stream)
{
    std::int32_t version = 0;
    bool ok = stream.ReadInt("version", version);
    ok = ReadSkinFile(stream) && ok;
    ok = ReadCCSettings(stream) && ok;
    ok = ReadScalars(stream, version) && ok;
    return ok || stream.IsIncremental();
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* path)
{
    const Lock guard(m_skinLock);
    m_skinFile.AssignText(path);
}

void CAudioPluginDefaultSettings::GetSkinFile(char*& path) const
{
    const Lock guard(m_skinLock);
    path = NewText(m_skinFile.GetString());
}

void CAudioPluginDefaultSettings::GetDefaultSkinFile(char*& path) const
{
    path = NewText(m_paths.GetDefaultSkinFile());
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings)
{
    {
        const Lock guard(m_inputLock);
        CopyMIDICCSettings(settings, m_inputSettings);
    }
    m_inputEvents.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings)
{
    {
        const Lock guard(m_outputLock);
        CopyMIDICCSettings(settings, m_outputSettings);
    }
    m_outputEvents.Notify();
}

void CAudioPluginDefaultSettings::GetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const
{
    const Lock guard(m_inputLock);
    CopyMIDICCSettings(m_inputSettings, settings);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const
{
    const Lock guard(m_outputLock);
    CopyMIDICCSettings(m_outputSettings, settings);
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double rate)
{
    if (rate == m_refreshRate)
        return;
    m_refreshRate = rate;
    m_refreshRateEvents.Notify();
}

void CAudioPluginDefaultSettings::SetMidiOutForInputParamsEnabled(bool enabled)
{
    if (enabled == m_midiOutEnabled)
        return;
    m_midiOutEnabled = enabled;
    m_midiOutEvents.Notify();
}

} // namespace Vesk::Audio::Plugin
