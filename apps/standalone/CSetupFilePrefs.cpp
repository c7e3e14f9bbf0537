/*
 * Settles the set-up file's path once, from the package's vendor or the default one when there is
 * no package, and answers a request to open with that path on the standard error.
 */
#include "apps/standalone/CSetupFilePrefs.h"

#include <cstdio>

#include "audio/plugin/CPackageInfo.h"

namespace VeskExt::StandAlonePlugin {

CSetupFilePrefs::CSetupFilePrefs(CAudioMIDIEngine& engine, const Vesk::Audio::Plugin::CPackageInfo* packageInfo)
    : m_engine(engine), m_file(packageInfo != nullptr ? packageInfo->GetVendor() : nullptr)
{
}

void CSetupFilePrefs::Open()
{
    std::fprintf(stderr, "Lumbra: no preferences window in this build; the audio/MIDI set-up is \"%s\"\n",
                 m_file.GetPath().c_str());
}

} // namespace VeskExt::StandAlonePlugin
