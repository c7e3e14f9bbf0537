#pragma once
// A layout cell with children (groups, tables, widget cells): insertion and removal of child cells,
// margins, internal alignment and the explicit or automatic size. Main thread.
#include <utility>

#include "framework/core/core/Align.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/ILayoutCell.h"

namespace Vesk::Layout {

class IGroupLayoutCell : public virtual ILayoutCell {
public:
    // Inserts child with a copy of options; ownership 1 makes this cell delete it. Returns the
    // copy, through which the caller may change the options; null (and nothing inserted) for a
    // null child or where the cell cannot take one.
    virtual ILayoutOptions* InsertChild(ILayoutCell* child, const CLayoutOptions& options, int ownership) = 0;
    virtual void RemoveChild(ILayoutCell* child, bool deleteOwned) = 0;
    // New children go after child (to the front for null).
    virtual void SetInsertionPoint(ILayoutCell* child) = 0;
    [[nodiscard]] virtual ILayoutCell* GetInsertionPoint() const = 0;
    virtual void SetAutoWidth(bool automatic) = 0;
    virtual void SetAutoHeight(bool automatic) = 0;
    virtual void SetExplicitSize(const Core::C2DSize& size) = 0;
    virtual void SetExplicitWidth(int width) = 0;
    virtual void SetExplicitHeight(int height) = 0;
    virtual void SetInternalAlignment(const std::pair<Core::Align::EHAlign, Core::Align::EVAlign>& alignment) = 0;
    virtual void SetInternalHAlign(Core::Align::EHAlign align) = 0;
    [[nodiscard]] virtual Core::Align::EHAlign GetInternalHAlign() const = 0;
    virtual void SetInternalVAlign(Core::Align::EVAlign align) = 0;
    [[nodiscard]] virtual Core::Align::EVAlign GetInternalVAlign() const = 0;
    virtual void SetHMargin(int margin) = 0;
    [[nodiscard]] virtual int GetHMargin() const = 0;
    virtual void SetVMargin(int margin) = 0;
    [[nodiscard]] virtual int GetVMargin() const = 0;
};

} // namespace Vesk::Layout
