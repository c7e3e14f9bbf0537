#pragma once
// The per-child options of a group or table. A copy takes the values, never the listeners: the
// parent keeps its own copy for each child and registers itself on that copy. Main thread.
#include "framework/core/core/Align.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/gui/layout/ILayoutOptions.h"

namespace Vesk::Layout {

class CLayoutOptions : public virtual ILayoutOptions {
public:
    CLayoutOptions() = default;
    CLayoutOptions(const CLayoutOptions& other);
    CLayoutOptions& operator=(const CLayoutOptions&) = delete;
    ~CLayoutOptions() override = default;

    void SetVAlign(int align) override;
    void SetHAlign(int align) override;
    void SetHPosition(int position) override;
    void SetVPosition(int position) override;
    void SetRelativeWidth(double fraction) override;
    void SetRelativeHeight(double fraction) override;
    void SetFlex(double flex) override;
    [[nodiscard]] int GetVAlign() const override { return m_vAlign; }
    [[nodiscard]] int GetHAlign() const override { return m_hAlign; }
    [[nodiscard]] int GetHPosition() const override { return m_hPosition; }
    [[nodiscard]] int GetVPosition() const override { return m_vPosition; }
    [[nodiscard]] double GetRelativeWidth() const override { return m_relativeWidth; }
    [[nodiscard]] double GetRelativeHeight() const override { return m_relativeHeight; }
    [[nodiscard]] double GetFlex() const override { return m_flex; }
    [[nodiscard]] Core::IEventProvider& GetChangedEvent() override { return m_changed; }

    // For the parent holding this copy: whether a position was ever set.
    [[nodiscard]] bool IsHPositionSet() const { return m_hPositionSet; }
    [[nodiscard]] bool IsVPositionSet() const { return m_vPositionSet; }

private:
    void SetInt(int& field, int value);
    void SetPosition(int& field, bool& isSet, int value);
    void SetDouble(double& field, double value);

    int m_hAlign = Core::Align::kHCenter;
    int m_vAlign = Core::Align::kVCenter;
    int m_hPosition = 0;
    int m_vPosition = 0;
    bool m_hPositionSet = false;
    bool m_vPositionSet = false;
    double m_relativeWidth = -1.0;
    double m_relativeHeight = -1.0;
    double m_flex = 0.0;
    Core::CEventProvider m_changed;
};

} // namespace Vesk::Layout
