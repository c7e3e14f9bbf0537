/*
 * Lists the pictures the start needs and decodes them in that order on one thread. StartPictures
 * builds the list, the constructor starts the thread, and Decode fills m_decoded, which keeps the
 * results alive until Release. No lock guards m_decoded: the other methods touch it only after
 * joining the thread.
 */
#include "apps/standalone/CPicturesAhead.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "framework/graphics/IGraphicResourcesManager.h"
#include "framework/graphics/ISharedImageResource.h"
#include "framework/gui/resources/CResourcesManager.h"

namespace VeskExt::StandAlonePlugin {

using Vesk::Graphics::ISharedImageResource;

CPicturesAhead::CPicturesAhead(std::vector<SPicture> pictures) : m_pictures(std::move(pictures))
{
    // An empty list starts no thread, and Wait then returns at once.
    if (!m_pictures.empty())
        m_thread = std::thread([this] { Decode(); });
}

CPicturesAhead::~CPicturesAhead()
{
    Release();
}

void CPicturesAhead::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CPicturesAhead::Release()
{
    // Joined first, because Decode may still be adding to m_decoded.
    Wait();
    m_decoded.clear();
}

void CPicturesAhead::Decode()
{
    Vesk::Graphics::IGraphicResourcesManager& cache = Vesk::GUI::CResourcesManager::GetInstance().GetGraphicResourcesManager();
    for (const SPicture& picture : m_pictures) {
        std::unique_ptr<ISharedImageResource> image(cache.CreateImageResource(picture.path.c_str(), picture.scale));
        if (!image)
            continue;
        // An opaque picture gets no mask even when one was asked for, and a mask that cannot be
        // made leaves the picture itself held.
        if (picture.alphaMask && image->IsTransparent())
            if (ISharedImageResource* mask = cache.CreateAlphaMaskResource(picture.path.c_str(), picture.scale))
                m_decoded.emplace_back(mask);
        m_decoded.push_back(std::move(image));
    }
}

std::vector<CPicturesAhead::SPicture> CPicturesAhead::StartPictures(const std::string& splashImage, double splashScale,
                                                                    const std::string& skinPictureFolder)
{
    std::vector<SPicture> pictures;
    if (!splashImage.empty())
        pictures.push_back({splashImage, splashScale, false});
    std::vector<std::string> skin;
    std::error_code error;
    // A folder that is missing or cannot be read sets error and ends the loop without throwing;
    // the splash picture stays in the list.
    for (std::filesystem::directory_iterator it(skinPictureFolder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".png" && it->is_regular_file(error))
            skin.push_back(it->path().string());
        if (skin.size() == kMaxSkinPictures)
            break;
    }
    // Directory order is unspecified, so sorting makes the decoding order repeatable: a splash at
    // scale 2 with b.png and a.png gives splash, a.png, b.png, the last two at scale 1.
    std::sort(skin.begin(), skin.end());
    for (std::string& path : skin)
        pictures.push_back({std::move(path), 1.0, true});
    return pictures;
}

} // namespace VeskExt::StandAlonePlugin
