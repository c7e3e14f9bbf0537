/*
 * Holds the process-wide font state: one font manager, one default font built through it, and the
 * list of font files added to fontconfig. Each is a function-local static, so it is built once on
 * first use even with several threads. Adding or removing a file changes fontconfig and the list
 * under one lock, then raises a generation counter that can be read without the lock.
 */
#include "framework/graphics/Fonts.h"

#include "framework/graphics/CFont.h"
#include "framework/graphics/CSharedFont.h"
#include "framework/graphics/SkinPaths.h"

#include <algorithm>
#include <atomic>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <string>
#include <vector>

namespace Vesk::Graphics {

namespace {

// The default font: a shared font described from the user-interface font, acquired once.
struct CDefaultFont {
    // Calling GetFontManager here completes the manager's static first, so the manager is
    // destroyed after this font.
    CDefaultFont() : font(GetFontManager(), Describe()) { (void)font.GetNativeFont(); }
    static CFontDescription Describe()
    {
        CFont temporary(CNativeFont::CreateUIFont());
        return CFontDescription(temporary.GetConstDescription());
    }
    CSharedFont font;
};

// The font files registered for this process, kept so that one can be removed again
// (fontconfig can only clear all application fonts at once).
struct CRegisteredFonts {
    std::mutex lock;
    std::vector<std::string> paths;
    std::atomic<unsigned> generation{0};
};

CRegisteredFonts& GetRegisteredFonts()
{
    static CRegisteredFonts fonts;
    return fonts;
}

} // namespace

CFontManager& GetFontManager()
{
    static CFontManager manager;
    return manager;
}

IFont& GetDefaultFont()
{
    static CDefaultFont defaultFont;
    return defaultFont.font;
}

const IFontDescription& GetDefaultFontDescription()
{
    return GetDefaultFont().GetConstDescription();
}

bool RegisterFontFile(const char* path)
{
    if (!path || !*path)
        return false;
    CRegisteredFonts& fonts = GetRegisteredFonts();
    std::lock_guard guard(fonts.lock);
    if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path)))
        return false;
    // A path added twice is listed twice, and one removal takes out one entry.
    fonts.paths.emplace_back(path);
    fonts.generation.fetch_add(1, std::memory_order_release);
    return true;
}

void UnregisterFontFile(const char* path)
{
    if (!path)
        return;
    CRegisteredFonts& fonts = GetRegisteredFonts();
    std::lock_guard guard(fonts.lock);
    auto found = std::find(fonts.paths.begin(), fonts.paths.end(), path);
    if (found == fonts.paths.end())
        return;
    fonts.paths.erase(found);
    // The clear drops every application font, so the remaining ones are added again. With A, B, A
    // listed, removing A leaves B, A, and A is added back.
    FcConfigAppFontClear(FcConfigGetCurrent());
    for (const std::string& other : fonts.paths)
        FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(other.c_str()));
    fonts.generation.fetch_add(1, std::memory_order_release);
}

unsigned GetFontFilesGeneration()
{
    // The acquire pairs with the release increments, which come after fontconfig has been changed.
    return GetRegisteredFonts().generation.load(std::memory_order_acquire);
}

bool RegisterSkinFontFile(const char* skinFolder, const char* name, Core::IMessageLog* log)
{
    std::string path;
    if (!skinFolder || !name || !ResolveSkinPath(skinFolder, name, path, log))
        return false;
    return RegisterFontFile(path.c_str());
}

} // namespace Vesk::Graphics
