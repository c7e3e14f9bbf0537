#pragma once
// The pictures the start shows first, decoded on a thread of their own into the process's picture
// cache while the main thread builds the core: the splash screen's picture at its scale, then the
// default skin's pictures with their alpha masks, as the first skin load asks for them. The main
// thread then finds them decoded. This object holds what it decoded, so that no release of unused
// pictures drops it before its first user takes it, until Release. A picture that does not decode
// is not held: its first user meets the failure, and reports it, where it always did.
//
// Main thread: made, released and destroyed there; the thread only decodes.
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Vesk::Graphics {
class ISharedImageResource;
}

namespace VeskExt::StandAlonePlugin {

class CPicturesAhead {
public:
    struct SPicture {
        std::string path;
        double scale = 1.0;
        // With the alpha mask of a picture that has transparency.
        bool alphaMask = false;
    };

    // Starts decoding the pictures, in their order.
    explicit CPicturesAhead(std::vector<SPicture> pictures);
    // Waits for the thread.
    ~CPicturesAhead();
    CPicturesAhead(const CPicturesAhead&) = delete;
    CPicturesAhead& operator=(const CPicturesAhead&) = delete;

    // Waits for the thread; what it decoded stays held.
    void Wait();
    // Waits for the thread and lets the pictures go: the cache keeps those someone else holds.
    void Release();

    // The splash image at its scale, then the PNG files of the default skin's picture folder (at
    // most kMaxSkinPictures, by name).
    [[nodiscard]] static std::vector<SPicture> StartPictures(const std::string& splashImage, double splashScale,
                                                             const std::string& skinPictureFolder);

    static constexpr std::size_t kMaxSkinPictures = 256;

private:
    void Decode();

    std::vector<SPicture> m_pictures;
    std::vector<std::unique_ptr<Vesk::Graphics::ISharedImageResource>> m_decoded;
    std::thread m_thread;
};

} // namespace VeskExt::StandAlonePlugin
