#pragma once
// The preferences as the set-up file alone, for a program without a preferences window: reads and
// writes the file in the user's preferences folder; opening says that there is no window.
// Main thread.
#include "apps/standalone/CSetupFile.h"
#include "apps/standalone/IPrefsWindow.h"

namespace Vesk::Audio::Plugin {
class CPackageInfo;
}

namespace VeskExt::StandAlonePlugin {

class CAudioMIDIEngine;

class CSetupFilePrefs : public IPrefsWindow {
public:
    // The engine outlives this object; the vendor's folder comes from the package information.
    CSetupFilePrefs(CAudioMIDIEngine& engine, const Vesk::Audio::Plugin::CPackageInfo* packageInfo);

    void Open() override;
    [[nodiscard]] bool LoadSetupFile() override { return m_file.Load(m_engine); }
    void SaveSetupFile() override { (void)m_file.Save(m_engine); }
    void Close() override {}

private:
    CAudioMIDIEngine& m_engine;
    CSetupFile m_file;
};

} // namespace VeskExt::StandAlonePlugin
