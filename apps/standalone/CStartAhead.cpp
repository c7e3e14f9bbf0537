#include "apps/standalone/CStartAhead.h"

#include <filesystem>
#include <string>

#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/paths/CAudioPluginDllFilePaths.h"
#include "framework/core/system/ProcessBarrier.h"
#include "product/entry/ProductEntry.h"

namespace VeskExt::StandAlonePlugin {

CStartAhead::CStartAhead(const Vesk::Audio::Plugin::CPackageInfo& packageInfo)
    : m_dspCoreThread([this] {
          // The mixer's build grows this thread's heap by a few megabytes: a block at a time.
          CHeapRoom room(kDSPCoreRoom);
          room.GiveBack(false);
          // The mixer's slots create the built-in effects the product registers.
          (void)ProductEntry::RegisterProductFactory();
          m_dspCore.reset(ProductEntry::CreateDSPFilter());
      }),
      m_pictures(StartPictures(packageInfo))
{
    (void)m_messageLoop.Get();
    // The core's processing gate asks for it; its registration starts a thread of its own.
    Vesk::System::PrepareProcessBarrier();
    m_preloads.emplace();
}

CStartAhead::~CStartAhead()
{
    if (m_dspCoreThread.joinable())
        m_dspCoreThread.join();
}

std::unique_ptr<Vesk::Audio::DSP::IFilter> CStartAhead::TakeDSPCore()
{
    if (m_dspCoreThread.joinable())
        m_dspCoreThread.join();
    return std::move(m_dspCore);
}

void CStartAhead::EndStart()
{
    m_pictures.Release();
    m_heap.EndStart();
    m_preloads.reset();
}

std::vector<CPicturesAhead::SPicture> CStartAhead::StartPictures(const Vesk::Audio::Plugin::CPackageInfo& packageInfo)
{
    const Vesk::Audio::Plugin::CAudioPluginDllFilePaths paths(&packageInfo);
    const std::string data = paths.GetDataFolder() != nullptr ? paths.GetDataFolder() : "";
    const std::string skins = paths.GetSkinsFolder() != nullptr ? paths.GetSkinsFolder() : "";
    // As the splash screen names it.
    const std::string splash = data.empty() ? std::string() : (std::filesystem::path(data) / kSplashImage).string();
    const std::string skinPictures = skins.empty() ? std::string() : (std::filesystem::path(skins) / "default").string();
    return CPicturesAhead::StartPictures(splash, kSplashScale, skinPictures);
}

} // namespace VeskExt::StandAlonePlugin
