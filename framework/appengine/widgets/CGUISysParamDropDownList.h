#pragma once
// A native drop-down list on a parameter: one item per position with the parameter's text for
// it, the item nearest the parameter's position selected; choosing an item sets its position
// inside one capture. The items are rebuilt (never writing back) when the positions or the text
// format change. Main thread.
#include "framework/datamodel/controls/CBaseParamTextViewer.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/gui/controls/CDropDownListWidgetBase.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase {
public:
    // The parameter may be null (connect the control and the text viewer later).
    explicit CGUISysParamDropDownList(ICaptureParam* parameter = nullptr, bool fillFromParam = true);
    ~CGUISysParamDropDownList() override;

    bool CreateInWidget(GUI::IWidget* parent) override;
    IDropDownListEventsHandler* GetEventsHandler() override { return &m_handler; }
    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    [[nodiscard]] Controls::CParamTextViewer& GetTextViewer() { return m_textViewer; }
    // Selects the item of the parameter's position.
    void UpdateFromParam();
    void Rebuild();

private:
    class CGUISysParamDropDownListEventsHandler : public IDropDownListEventsHandler {
    public:
        explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList& list) : m_list(list) {}
        void OnBeginChange() override;
        void OnSelectionChanged(int index) override;
        void OnEndChange() override;
        bool enabled = true;

    private:
        CGUISysParamDropDownList& m_list;
    };

    void AddItems(int count);

    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_textViewer;
    Core::TCommand<CGUISysParamDropDownList> m_rebuild{this, &CGUISysParamDropDownList::Rebuild};
    Core::TCommand<CGUISysParamDropDownList> m_update{this, &CGUISysParamDropDownList::UpdateFromParam};
    CGUISysParamDropDownListEventsHandler m_handler{*this};
    bool m_fillFromParam;
};

} // namespace Vesk::DataModel::GUIWidgets
