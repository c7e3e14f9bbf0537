#pragma once
// A plain widget filled with one colour (the colour panel's current colour). Main thread.
#include "framework/core/core/CColor.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/gui/CWidget.h"

namespace Vesk::GUI::Dialogs {

class CColorSwatch : public CWidget {
public:
    CColorSwatch() = default;
    ~CColorSwatch() override;
    CColorSwatch(const CColorSwatch&) = delete;
    CColorSwatch& operator=(const CColorSwatch&) = delete;

    bool CreateInWidget(IWidget* parent) override { return CreatePlainView(parent); }
    [[nodiscard]] Graphics::I2DGraphics* GetGraphics() const override { return &m_fill; }
    void SetSize(const Core::C2DSize& size) override;
    void SetColor(const Core::CColor& color);
    [[nodiscard]] Core::CColor GetColor() const { return m_fill.color; }

private:
    class CFill : public Graphics::C2DGraphicsBase {
    public:
        void Draw(Graphics::IDrawSurface& surface) override;
        bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
        bool IsTransparent() override { return false; }
        Core::CColor color{255, 255, 255};
    };
    mutable CFill m_fill;
};

} // namespace Vesk::GUI::Dialogs
