#include "framework/appengine/actions/IDesktopOpener.h"

#include "framework/core/system/ExternalPrograms.h"
#include "platform/urlopener/UrlOpener.h"

namespace Vesk::AppEngine::GUIActions {

namespace {

class CSystemDesktopOpener : public IDesktopOpener {
public:
    bool Open(const char* target, const char* application) override
    {
        const bool noApplication = application == nullptr || application[0] == '\0';
        if (noApplication && Platform::UrlOpener::IsOpenableUrl(target))
            return Platform::UrlOpener::GetSystemUrlOpener().OpenUrl(target);
        return System::OpenWithApplication(target, noApplication ? nullptr : application);
    }
    bool Reveal(const char* path) override { return System::RevealInFinder(path); }
};

} // namespace

IDesktopOpener& GetSystemDesktopOpener()
{
    static CSystemDesktopOpener opener;
    return opener;
}

} // namespace Vesk::AppEngine::GUIActions
