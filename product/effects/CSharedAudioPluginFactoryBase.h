#pragma once

#include "audio/dsp/core/IFilter.h"
#include "audio/plugin/CAudioPluginFeatures.h"
#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/ICustomPluginGUI.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/runtime/IObjectFactory.h"

namespace Vesk::Audio::Plugin {

// The part of a built-in effect's factory that does not depend on the effect: it answers one
// class id under the IAudioPlugin interface id and wraps each new effect filter in shared
// plug-in internals ("Builtin") and the plug-in face. Every plug-in it creates is independent of
// the factory afterwards (it keeps copies of the package info and options).
//
// Set the options and the GUI creator before the factory is registered; from then on Create
// changes nothing in the factory and may be called from any thread.
class CSharedAudioPluginFactoryBase : public Runtime::IObjectFactory {
public:
    // Builds a new custom user interface; called only when the effect has a default skin file.
    using GUICreator = ICustomPluginGUI* (*)();

    static constexpr const char* kInstanceName = "Builtin";

    // The options every built-in effect is registered with: presets hold the state, 128 undo
    // snapshots, factory presets decided when the internals are built, no CPU meter, no
    // main-thread work, no IO configuration in the state.
    [[nodiscard]] static CAudioPluginFeatures BuiltInOptions();

    // Main thread. Copies the class id and the package info; options at the built-in values, no
    // GUI creator.
    CSharedAudioPluginFactoryBase(const char* classId, const IPackageInfo& packageInfo, int internalsFlags);
    ~CSharedAudioPluginFactoryBase() override = default;
    CSharedAudioPluginFactoryBase(const CSharedAudioPluginFactoryBase&) = delete;
    CSharedAudioPluginFactoryBase& operator=(const CSharedAudioPluginFactoryBase&) = delete;

    // Any thread. A new IAudioPlugin (as an untyped pointer to that interface, owned by the
    // caller), or null when the class id (letter case included) or the interface id is not this
    // factory's.
    void* Create(const char* classId, const char* interfaceId) override;
    // Any thread. The typed form of Create.
    [[nodiscard]] IAudioPlugin* CreatePlugin(const char* classId, const char* interfaceId);

    [[nodiscard]] const char* GetClassId() const { return m_classId.GetString(); }
    [[nodiscard]] const IPackageInfo& GetPackageInfo() const { return m_packageInfo; }
    [[nodiscard]] int GetInternalsFlags() const { return m_internalsFlags; }
    [[nodiscard]] const CAudioPluginFeatures& GetOptions() const { return m_options; }
    // Set-up only (before registration).
    void SetOptions(const CAudioPluginFeatures& options) { m_options = options; }
    // Set-up only (before registration). Null: no custom user interface.
    void SetGUICreator(GUICreator creator) { m_guiCreator = creator; }

protected:
    // Any thread. A new effect filter built from the stored config; the caller owns it.
    [[nodiscard]] virtual DSP::IFilter* MakeFilter() const = 0;

private:
    [[nodiscard]] bool Answers(const char* classId, const char* interfaceId) const;
    // The custom user interface for a new plug-in: none unless the default skin file exists.
    [[nodiscard]] ICustomPluginGUI* MakeGUI() const;

    Core::CCharString m_classId;
    CPackageInfo m_packageInfo;
    int m_internalsFlags = 0;
    CAudioPluginFeatures m_options;
    GUICreator m_guiCreator = nullptr;
};

} // namespace Vesk::Audio::Plugin
