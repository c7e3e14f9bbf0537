/*
 * Turns the text attributes of a skin element into layout values. The Read functions hand back
 * plain numbers, flags and alignments, while the Apply functions pass what they read straight to a
 * cell or to its placement options. Several of them may look at the same "width" or "height", each
 * in its own way: "50%" is a fraction for placement and for table rows, but for a group cell it
 * just means that the size is not automatic. Missing attributes mostly fall back to a fixed
 * default; the placement attributes other than "flex" leave the options as they are instead.
 */
#include "framework/appengine/ui/LayoutAttributes.h"

#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/core/CCharString.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/LayoutRounding.h"

#include <cstring>

namespace Vesk::AppEngine {

using Containers::AttributeEquals;
using Containers::GetAttributeInt;
using Containers::IConstNamedAttributes;

namespace {

bool IsAbsentOrEmpty(const IConstNamedAttributes& attributes, const char* name)
{
    return Core::IsEmptyText(attributes.GetValue(name));
}

// The number before a final '%', as a fraction stored through a float; false for any other text
// and for a '%' with no number before it.
bool ReadPercentage(const IConstNamedAttributes& attributes, const char* name, double& fraction)
{
    const char* text = attributes.GetValue(name);
    const int length = Core::TextLength(text);
    // The length is tested first, because an empty text has no last character to look at.
    if (length == 0 || text[length - 1] != '%')
        return false;
    double number = 0.0;
    if (Core::ParseDouble(text, number) == 0)
        return false;
    // "33%" becomes 0.33 rounded to float, about 0.330000013, so comparing it with the double 0.33
    // fails. The fraction is not limited either: "150%" gives 1.5.
    fraction = static_cast<float>(number * 0.01);
    return true;
}

} // namespace

Layout::ELayoutType ParseLayoutType(const char* value)
{
    if (Core::TextEquals(value, "row"))
        return Layout::kHorizontal;
    if (Core::TextEquals(value, "layer_stack"))
        return Layout::kStack;
    return Layout::kVertical;
}

SCellSpacing ReadCellSpacing(const IConstNamedAttributes& attributes)
{
    // Read first because it is the default of both directions: "margin" 4 with "h_margin" 10 gives
    // 10 across and 4 down.
    const int margin = GetAttributeInt(attributes, "margin", 0);
    return {GetAttributeInt(attributes, "h_margin", margin), GetAttributeInt(attributes, "v_margin", margin),
            GetAttributeInt(attributes, "spacing", 0)};
}

SGroupCellSize ReadGroupCellSize(const IConstNamedAttributes& attributes)
{
    SGroupCellSize size;
    size.width = Layout::TruncateToInt(Containers::GetAttributeDoubleStrict(attributes, "width", 0.0));
    size.height = Layout::TruncateToInt(Containers::GetAttributeDoubleStrict(attributes, "height", 0.0));
    // Judged by the text and not by the number read above, so "0" gives a fixed width of 0 rather
    // than an automatic one.
    size.autoWidth = IsAbsentOrEmpty(attributes, "width");
    size.autoHeight = IsAbsentOrEmpty(attributes, "height");
    return size;
}

STableSettings ReadTableSettings(const IConstNamedAttributes& attributes)
{
    const SCellSpacing spacing = ReadCellSpacing(attributes);
    STableSettings table;
    table.hMargin = spacing.hMargin;
    table.vMargin = spacing.vMargin;
    table.hSpacing = GetAttributeInt(attributes, "h_spacing", -1);
    table.vSpacing = GetAttributeInt(attributes, "v_spacing", -1);
    // -1 means that the direction has no spacing of its own, which keeps 0 usable: "spacing" 6
    // with "h_spacing" 0 and no "v_spacing" gives 0 across and 6 down.
    if (table.hSpacing == -1)
        table.hSpacing = spacing.spacing;
    if (table.vSpacing == -1)
        table.vSpacing = spacing.spacing;
    table.width = GetAttributeInt(attributes, "width", -1);
    table.height = GetAttributeInt(attributes, "height", -1);
    return table;
}

Layout::CTableLayoutCell::CRowOptions ReadTableRowOptions(const IConstNamedAttributes& attributes)
{
    Layout::CTableLayoutCell::CRowOptions options;
    double fraction = 0.0;
    const char* height = attributes.GetValue("height");
    // The percentage is tried first, since "40%" also begins with a number and would otherwise
    // become a fixed height of 40.
    if (ReadPercentage(attributes, "height", fraction)) {
        options.relativeHeight = fraction;
    } else if (height != nullptr) {
        int fixed = 0;
        // A text without a leading number leaves the height that CRowOptions starts with.
        if (Core::ParseInt(height, fixed, 10) > 0)
            options.height = fixed;
    }
    options.flex = Containers::GetAttributeFloat(attributes, "flex", 0.0f);
    return options;
}

std::pair<double, double> ReadWidgetCellSize(const IConstNamedAttributes& attributes)
{
    // A percentage is not told apart here: "50%" gives 50, and its fraction is set separately by
    // ApplyPlacementAttributes.
    return {Containers::GetAttributeDouble(attributes, "width", -1.0),
            Containers::GetAttributeDouble(attributes, "height", -1.0)};
}

std::pair<Core::Align::EHAlign, Core::Align::EVAlign> ReadInternalAlignment(const IConstNamedAttributes& attributes)
{
    Core::Align::EHAlign h = Core::Align::kHCenter;
    if (AttributeEquals(attributes, "internal_h_align", "left"))
        h = Core::Align::kLeft;
    else if (AttributeEquals(attributes, "internal_h_align", "right"))
        h = Core::Align::kRight;
    Core::Align::EVAlign v = Core::Align::kVCenter;
    if (AttributeEquals(attributes, "internal_v_align", "top"))
        v = Core::Align::kTop;
    else if (AttributeEquals(attributes, "internal_v_align", "bottom"))
        v = Core::Align::kBottom;
    return {h, v};
}

// The setters run whether or not their attributes exist, so a missing offset or limit overwrites
// what the cell had with 0 or -1.
void ApplyCommonCellSettings(Layout::IGroupLayoutCell& cell, const IConstNamedAttributes& attributes)
{
    cell.SetInternalAlignment(ReadInternalAlignment(attributes));
    cell.Show(!Containers::IsAttributeFalse(attributes, "display"));
    cell.SetOffset({GetAttributeInt(attributes, "h_offset", 0), GetAttributeInt(attributes, "v_offset", 0)});
    cell.SetMinSize({GetAttributeInt(attributes, "min_width", -1), GetAttributeInt(attributes, "min_height", -1)});
    cell.SetMaxSize({GetAttributeInt(attributes, "max_width", -1), GetAttributeInt(attributes, "max_height", -1)});
}

void ApplyGroupFlowSettings(Layout::CGroupLayoutCell& cell, const IConstNamedAttributes& attributes)
{
    // Both switches need a true value to be on, whereas "display" needs a false value to be off.
    cell.SetReflow(Containers::IsAttributeTrue(attributes, "reflow"));
    cell.SetFlip(Containers::IsAttributeTrue(attributes, "flip"));
    cell.SetSpacingFlex(Containers::GetAttributeDouble(attributes, "spacing_flex", 0.0));
}

void ApplyPlacementAttributes(Layout::ILayoutOptions& options, const IConstNamedAttributes& attributes)
{
    // Just the two edges are written. Other texts, "center" included, leave the alignment that the
    // options already hold, unlike ReadInternalAlignment, which answers centre for them.
    if (AttributeEquals(attributes, "h_align", "left"))
        options.SetHAlign(Core::Align::kLeft);
    else if (AttributeEquals(attributes, "h_align", "right"))
        options.SetHAlign(Core::Align::kRight);
    if (AttributeEquals(attributes, "v_align", "top"))
        options.SetVAlign(Core::Align::kTop);
    else if (AttributeEquals(attributes, "v_align", "bottom"))
        options.SetVAlign(Core::Align::kBottom);
    // Presence is tested rather than the value, because 0 is a position of its own: "0" calls the
    // setter, a missing attribute does not.
    if (attributes.GetValue("h_position") != nullptr)
        options.SetHPosition(GetAttributeInt(attributes, "h_position", 0));
    if (attributes.GetValue("v_position") != nullptr)
        options.SetVPosition(GetAttributeInt(attributes, "v_position", 0));
    double fraction = 0.0;
    if (ReadPercentage(attributes, "width", fraction))
        options.SetRelativeWidth(fraction);
    if (ReadPercentage(attributes, "height", fraction))
        options.SetRelativeHeight(fraction);
    // Written in every case, unlike the settings above, so a missing "flex" sets 0.
    options.SetFlex(Containers::GetAttributeFloat(attributes, "flex", 0.0f));
}

} // namespace Vesk::AppEngine
