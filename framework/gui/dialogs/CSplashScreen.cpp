#include "framework/gui/dialogs/CSplashScreen.h"
#include "framework/graphics/CFontDescription.h"
#include "framework/graphics/CSharedFont.h"
#include "framework/gui/resources/CResourcesManager.h"
#include "framework/gui/windows/WindowStyle.h"
#include <cmath>

namespace Vesk::GUI::Dialogs {

namespace {
constexpr int kEdge = 10;
constexpr int kFontSize = 12;
constexpr int kPoints = 1;
constexpr int kClearTypeQuality = 2;
} // namespace

CSplashScreen::CSplashScreen() : CToolkitDialog(WindowStyle::kPanel | WindowStyle::kNoWindowButtons, true)
{
    Graphics::CFontDescription description;
    description.SetFaceName("Arial");
    description.SetSize(kFontSize, kPoints);
    description.SetQuality(kClearTypeQuality);
    Graphics::CSharedFont font(CResourcesManager::GetFontManager(), description);
    m_lineHeight = static_cast<int>(std::lround(std::ceil(font.GetSizeIn(nullptr))));
    for (LightWidgets::CTextLightWidget* text : {&m_message, &m_info}) {
        Graphics::CTextDrawer& drawer = text->GetGraphics();
        drawer.SetAutoSizeBoth(true);
        drawer.SetTransparent(true);
        drawer.SetFont(font);
        drawer.SetTextColor({255, 255, 255});
        text->SetParent(&m_image, 0, nullptr);
    }
}

CSplashScreen::~CSplashScreen()
{
    Destroy();
    m_image.RemoveAllChildren();
}

bool CSplashScreen::OnCreate(const IWindowCreateEvent& event)
{
    (void)CToolkitDialog::OnCreate(event);
    IWidget* content = PrepareContent();
    if (content && m_imageAdapter.CreateInWidget(content)) {
        const Core::C2DSize size = m_imageAdapter.GetSize();
        content->SetSize(size);
        (void)m_message.SetPosition({kEdge, size.height - m_lineHeight - kEdge});
        (void)m_info.SetPosition({size.width - m_info.GetSize().width - kEdge, kEdge});
    }
    CenterOnScreen();
    return content != nullptr;
}

void CSplashScreen::SetMessage(const char* text)
{
    SetText(m_message, text);
}

void CSplashScreen::SetInfoText(const char* text)
{
    SetText(m_info, text);
}

void CSplashScreen::SetText(LightWidgets::CTextLightWidget& widget, const char* text)
{
    widget.GetTextValue().SetValue(text);
    // The whole panel, not only the line: a window manager maps the splash after it framed it,
    // so what was drawn before may never have reached the screen, and the owner's work keeps
    // the loop (and its expose events) waiting until start-up ends.
    m_imageAdapter.InvalidateAll();
    m_imageAdapter.UpdateNow();
}

bool CSplashScreen::LoadImage(const char* path, double scale)
{
    if (!path || !*path)
        return false;
    Graphics::IGraphicResourcesManager& resources = CResourcesManager::GetInstance().GetGraphicResourcesManager();
    Graphics::ISharedImageResource* image = resources.CreateImageResource(path, scale);
    if (!image)
        return false;
    m_image.GetGraphics().SetImage(image, nullptr);
    m_image.GetGraphics().FitToImage();
    return true;
}

} // namespace Vesk::GUI::Dialogs
