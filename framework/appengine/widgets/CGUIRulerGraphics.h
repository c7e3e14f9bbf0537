#pragma once
// The drawer of a ruler: the value of every position of one axis written as a label beside a
// graph, laid out from the axis's default position towards both ends. Labels are formatted like
// the axis parameter (a private label parameter takes a copy of its description) through the text
// viewer's template and value format, and drawn by one text drawer moved from label to label.
// Main thread.
#include <string>
#include <vector>

#include "framework/appengine/widgets/CListenerSet.h"
#include "framework/datamodel/controls/CBaseParamTextViewer.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/CTextDrawer.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIRulerGraphics : public Graphics::C2DGraphicsBase {
public:
    // Where one label goes: the top-left corner of its text box and its text.
    struct SLabel {
        int x = 0;
        int y = 0;
        std::string text;
    };

    // config outlives the drawer.
    explicit CGUIRulerGraphics(Controls::CParamViewerConfig& config);
    ~CGUIRulerGraphics() override;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
    bool SetOpacity(double opacity) override { return m_textDrawer.SetOpacity(opacity); }
    bool IsTransparent() override { return true; }
    void SetBackingScaleFactor(double scale) override { m_textDrawer.SetBackingScaleFactor(scale); }

    void SetColor(const Core::CColor& color);
    void SetFont(const Graphics::IFont& font);
    void SetVertical(bool vertical);
    void SetMargin(int margin);
    void SetCentred(bool centred);
    // The ruler's height becomes one line of text (its width stays).
    void FitHeightToText();
    [[nodiscard]] bool IsVertical() const { return m_vertical != 0; }
    [[nodiscard]] int GetMargin() const { return m_margin; }
    [[nodiscard]] bool IsCentred() const { return m_centred; }
    [[nodiscard]] Graphics::CTextDrawer& GetTextDrawer() { return m_textDrawer; }
    [[nodiscard]] Controls::CParamTextViewer& GetTextViewer() { return m_textViewer; }
    // The labels a draw at the present size would write, in drawing order.
    [[nodiscard]] std::vector<SLabel> LayOutLabels();

private:
    // Runs visit(x, y) for every label with the label parameter set to its value; false when the
    // axis gives no labels.
    template <class Visit>
    bool VisitLabels(Visit visit);
    template <class T>
    void Store(T& field, T value);

    int m_vertical = 0;
    Controls::CParamViewerConfig& m_config;
    Objects::CCaptureParam m_label;
    int m_margin = 0;
    bool m_centred = true;
    Controls::CParamTextViewer m_textViewer;
    Graphics::CTextDrawer m_textDrawer;
    CListenerSet m_listeners;
};

} // namespace Vesk::DataModel::GUIWidgets
