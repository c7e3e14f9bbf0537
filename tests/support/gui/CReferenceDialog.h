/*
 * Lays out toolkit controls at fixed coordinates on a widget the caller passes in. Build works in
 * order: BuildTop places the list, the mixed-scripts label, the edit box and the tabs, a loop
 * makes the buttons and check boxes in two grids, and BuildLabels fills the lower part. The first
 * widget that cannot be created ends the build, and nothing made before it is undone. The dialog
 * owns its controls, so it has to live as long as the panel shows them; Edit and DropDown return
 * references into it.
 */
#pragma once
// The reference dialog that screenshot tests and the paint benchmark show (CReferenceDialog): tabs,
// a drop-down list, an edit box, push buttons, check boxes (CReferenceCheckBox) and labels
// (CLabelWidget, the toolkit's text drawer in a view) on a panel the caller gives, its texts in
// three sizes and three scripts (Latin, Greek and Japanese). Thirty widgets in all. Main thread.
#include "framework/datamodel/CCaptureText.h"
#include "framework/graphics/CFont.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/gui/CWidget.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CCheckBoxBase.h"
#include "framework/gui/controls/CDropDownList.h"
#include "framework/gui/controls/CTabWidget.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/controls/IButtonEventsHandler.h"
#include "tests/support/gui/CFilledWidget.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Vesk::TestSupport {

// "Grüße – 日本語 – Ελληνικά": Latin with umlaut and sharp s, Japanese, Greek.
inline constexpr const char* kMixedScriptsText = "Gr\xC3\xBC\xC3\x9F"
                                                 "e \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE2\x80\x93 "
                                                 "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";

// A label: the toolkit's text drawer over a text value, in a plain view; centred in its box
// unless left-aligned.
class CLabelWidget : public GUI::CWidget {
public:
    CLabelWidget(const char* text, int points, bool leftAligned = false) : m_text(text), m_drawer(m_text, false)
    {
        Graphics::TextPlacement placement;
        placement.horizontalAlignment = leftAligned ? 0 : 1;
        m_drawer.SetTextPlacement(placement);
        Graphics::CFontDescription description;
        description.SetFaceName("sans-serif");
        description.SetSize(points, Graphics::kFontSizeInPoints);
        m_drawer.SetFont(Graphics::CFont(description));
        m_drawer.SetTextColor(Core::CColor{20, 20, 20});
        m_drawer.SetBackgroundColor(Core::CColor{236, 236, 236});
    }
    // Destroy is called here, while m_drawer still exists and GetGraphics still resolves to this
    // class; in the base destructor neither holds any more.
    ~CLabelWidget() override { Destroy(); }
    bool CreateInWidget(GUI::IWidget* parent) override { return CreatePlainView(parent); }
    Graphics::I2DGraphics* GetGraphics() const override { return &m_drawer; }
    void SetSize(const Core::C2DSize& size) override
    {
        // The drawer takes the size as well as the view, since the text is aligned within the
        // drawer's own box.
        m_drawer.SetSize(size);
        CWidget::SetSize(size);
    }

private:
    // Has to stay declared before m_drawer, whose constructor takes it: members are constructed in
    // the order of declaration, whatever the initializer list says.
    DataModel::CCaptureText m_text;
    // Mutable because GetGraphics is const and yet returns a pointer through which the drawer can
    // be changed.
    mutable Graphics::CTextDrawer m_drawer;
};

// A check box that is its own events handler. The handler interface is a private base, so other
// code reaches it through GetEventsHandler, and the empty OnClick adds nothing to what the base
// class does on a click.
class CReferenceCheckBox : public GUI::Widgets::CCheckBoxBase, GUI::IButtonEventsHandler {
public:
    CReferenceCheckBox() : CCheckBoxBase(false) {}
    ~CReferenceCheckBox() override { Destroy(); }
    GUI::IButtonEventsHandler* GetEventsHandler() override { return this; }
    void OnClick() override {}
};

class CReferenceDialog {
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 360;
    // Where the mixed-scripts label (left-aligned) and edit box stand, in points from the top-left.
    static constexpr int kLabelX = 10;
    static constexpr int kLabelY = 44;
    static constexpr int kLabelWidth = 300;
    static constexpr int kLabelHeight = 28;
    static constexpr int kLabelPoints = 18;
    static constexpr int kEditX = 10;
    static constexpr int kEditY = 82;

    // False when a widget cannot be made.
    bool Build(GUI::IWidget& back)
    {
        if (!BuildTop(back))
            return false;
        // Both grids have three columns and two rows: i % 3 gives the column, i / 3 the row. For i
        // = 4 that is column 1, row 1, so the button stands at (105, 152) and the check box at
        // (105, 214). The check boxes reach furthest right, to x = 290, which leaves the tabs at
        // 320 clear.
        for (int i = 0; i < 6; ++i) {
            Place(m_buttons[i], 10 + (i % 3) * 95, 120 + (i / 3) * 32, 88, 25);
            m_buttons[i].SetText(kButtonTexts[i]);
            Place(m_checks[i], 10 + (i % 3) * 95, 190 + (i / 3) * 24, 90, 20);
            if (!m_buttons[i].CreateInWidget(&back) || !m_checks[i].CreateInWidget(&back))
                return false;
            m_checks[i].SetText(kCheckTexts[i]);
            // Boxes 0, 2 and 4 are checked, so each row shows both states.
            m_checks[i].SetChecked(i % 2 == 0);
        }
        m_buttons[0].SetDefault(true);
        return BuildLabels(back);
    }
    [[nodiscard]] GUI::Widgets::CTextEditBoxBase& Edit() { return m_edit; }
    [[nodiscard]] GUI::Widgets::CDropDownList& DropDown() { return m_dropDown; }

private:
    // Indexed in step with m_buttons, as kCheckTexts is with m_checks. An entry left out would
    // still compile and become a null pointer.
    static constexpr std::array<const char*, 6> kButtonTexts = {
        "OK", "Cancel", "Apply", "\xE9\x81\xA9\xE7\x94\xA8", "\xCE\x86\xCE\xBA\xCF\x85\xCF\x81\xCE\xBF", "Help"};
    static constexpr std::array<const char*, 6> kCheckTexts = {
        "Loop", "Solo", "Mute", "\xE5\x86\x8D\xE7\x94\x9F", "\xCE\xA3\xCF\x8C\xCE\xBB\xCE\xBF", "Sync"};

    // Called before CreateInWidget throughout, so each widget already has its rectangle when its
    // view is made.
    template <class T>
    static void Place(T& widget, int x, int y, int width, int height)
    {
        (void)widget.SetPosition({x, y});
        widget.SetSize({width, height});
    }

    bool BuildTop(GUI::IWidget& back)
    {
        Place(m_dropDown, 10, 10, 150, 25);
        Place(m_mixed, kLabelX, kLabelY, kLabelWidth, kLabelHeight);
        Place(m_edit, kEditX, kEditY, 300, 24);
        Place(m_tabs, 320, 10, 150, 150);
        // The pages are only sized here, neither placed nor created in the panel; they are handed
        // to the tab widget by AddTab below, once that widget exists.
        m_firstPage.SetSize({140, 100});
        m_secondPage.SetSize({140, 100});
        if (!m_dropDown.CreateInWidget(&back) || !m_mixed.CreateInWidget(&back) || !m_edit.CreateInWidget(&back) ||
            !m_tabs.CreateInWidget(&back))
            return false;
        (void)m_dropDown.AddItem("44.1 kHz");
        (void)m_dropDown.AddItem("48 kHz \xE2\x80\x93 \xE6\xA8\x99\xE6\xBA\x96");
        m_dropDown.SelectItem(1);
        m_tabs.AddTab(&m_firstPage, "Mixer");
        m_tabs.AddTab(&m_secondPage, "\xCE\x95\xCF\x86\xE6\x9E\x9C");
        return true;
    }

    // Labels in three sizes, Latin and Greek or Japanese.
    bool BuildLabels(GUI::IWidget& back)
    {
        static constexpr std::array<int, 3> kPoints = {10, 13, 18};
        static constexpr std::array<const char*, 4> kTexts = {"Input gain",
                                                              "\xE5\x85\xA5\xE5\x8A\x9B\xE3\x82\xB2\xE3\x82\xA4\xE3\x83\xB3",
                                                              "Output level", "\xCE\x88\xCE\xBE\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"};
        // Four labels a row and one font size a row. For i = 6 the row is 1 and the column 2,
        // which gives "Output level" in 13 points at (240, 284). The last label, i = 11, ends at
        // (465, 348), inside the 480 by 360 dialog.
        for (std::size_t i = 0; i < 12; ++i) {
            auto label = std::make_unique<CLabelWidget>(kTexts[i % 4], kPoints[i / 4]);
            Place(*label, 10 + static_cast<int>(i % 4) * 115, 250 + static_cast<int>(i / 4) * 34, 110, 30);
            if (!label->CreateInWidget(&back))
                return false;
            m_labels.push_back(std::move(label));
        }
        return true;
    }

    GUI::Widgets::CDropDownList m_dropDown;
    CLabelWidget m_mixed{kMixedScriptsText, kLabelPoints, true};
    // Declared before m_edit, which is constructed from it.
    DataModel::CCaptureText m_editText{kMixedScriptsText};
    GUI::Widgets::CTextEditBoxBase m_edit{m_editText};
    GUI::Widgets::CTabWidget m_tabs;
    CFilledWidget m_firstPage{Core::CColor{120, 170, 120}};
    CFilledWidget m_secondPage{Core::CColor{90, 90, 200}};
    std::array<GUI::Widgets::CButton, 6> m_buttons;
    std::array<CReferenceCheckBox, 6> m_checks;
    // Held by pointer so that a label, already created in the panel when it is added, keeps its
    // address while the vector grows.
    std::vector<std::unique_ptr<CLabelWidget>> m_labels;
};

} // namespace Vesk::TestSupport
