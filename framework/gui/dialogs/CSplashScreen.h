#pragma once
// The start-up splash panel: an image with a message at its bottom left and an information text
// at its top right, both white over the image. Setting a text shows it at once, also while the
// caller keeps the main thread busy.
// Main thread.
#include "framework/gui/dialogs/CToolkitDialog.h"
#include "framework/gui/light/CBitmapLightWidget.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CTextLightWidget.h"

namespace Vesk::GUI::Dialogs {

class CSplashScreen : public CToolkitDialog {
public:
    CSplashScreen();
    ~CSplashScreen() override;

    bool OnCreate(const IWindowCreateEvent& event) override;
    void SetMessage(const char* text);
    void SetInfoText(const char* text);
    // The image of the file (".svg" or a bitmap) at the scale, through the process's graphic
    // resources; false when there is none.
    [[nodiscard]] bool LoadImage(const char* path, double scale);

    [[nodiscard]] LightWidgets::CTextLightWidget& GetMessageWidget() { return m_message; }
    [[nodiscard]] LightWidgets::CTextLightWidget& GetInfoWidget() { return m_info; }
    [[nodiscard]] CLightWidgetAdapter& GetImageAdapter() { return m_imageAdapter; }
    [[nodiscard]] int GetLineHeight() const { return m_lineHeight; }

private:
    void SetText(LightWidgets::CTextLightWidget& widget, const char* text);

    LightWidgets::CTextLightWidget m_message{true, true};
    LightWidgets::CTextLightWidget m_info{true, true};
    LightWidgets::CBitmapLightWidget m_image;
    CLightWidgetAdapter m_imageAdapter{&m_image, 0};
    int m_lineHeight = 0;
};

} // namespace Vesk::GUI::Dialogs
