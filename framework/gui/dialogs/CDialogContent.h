#pragma once
// The content widget of the toolkit's dialogs: a plain view filled with the window background
// colour, under which the dialogs make their children and whose size the window follows.
// Main thread.
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/gui/CWidget.h"

namespace Vesk::GUI::Dialogs {

class CDialogContent : public CWidget {
public:
    CDialogContent();
    ~CDialogContent() override;
    CDialogContent(const CDialogContent&) = delete;
    CDialogContent& operator=(const CDialogContent&) = delete;

    bool CreateInWidget(IWidget* parent) override { return CreatePlainView(parent); }
    [[nodiscard]] Graphics::I2DGraphics* GetGraphics() const override { return &m_background; }
    void SetSize(const Core::C2DSize& size) override;

private:
    class CBackground : public Graphics::C2DGraphicsBase {
    public:
        void Draw(Graphics::IDrawSurface& surface) override;
        bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
        bool IsTransparent() override { return false; }
    };
    mutable CBackground m_background;
};

} // namespace Vesk::GUI::Dialogs
