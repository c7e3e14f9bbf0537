/*
 * Publishes the settings of layout cells and of their placement as parameters and actions of the
 * skin model, so that a skin can read and change them while it runs. Each public function walks a
 * chain of properties; for each one the factory is asked for the requested name, and an
 * unrequested property is passed over as a success. A requested one gets a wrapper that binds a
 * getter and setter to the live object, plus a record with its type, range, texts and default, and
 * both are registered together. Properties that the cell does not offer as one getter and setter
 * go through a small helper object that the model owns. The wrappers refer to the cells and
 * options directly, so these must last as long as the wrappers are used.
 */
#include "framework/appengine/ui/LayoutCellExposure.h"

#include "framework/appengine/ui/RangedParamExposure.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/TActionWrapper.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CWidgetLayoutCellBase.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamContinuous;
using DataModel::Objects::kParamInteger;

namespace {

// Kept as doubles because the records hold their limits as doubles; a double represents both ends
// of a 32-bit int exactly.
constexpr double kIntMax = std::numeric_limits<int>::max();
constexpr double kIntMin = std::numeric_limits<int>::min();

// The properties of a cell that are not one getter and setter of the cell itself: enumerations
// as integers, one field of a size, a position or an offset, and the size read as laid out but
// written as the fixed size.
class CLayoutCellProperties {
public:
    // Without a group the layout type reads as vertical and setting it does nothing; the other
    // properties need just the cell.
    explicit CLayoutCellProperties(Layout::IGroupLayoutCell& cell, Layout::CGroupLayoutCell* group = nullptr)
        : m_cell(cell), m_group(group)
    {
    }

    [[nodiscard]] int GetInternalHAlign() const { return m_cell.GetInternalHAlign(); }
    // The parameter delivers a plain integer, so it is clamped before the cast to keep it within
    // the three alignments: 5 becomes 2 and -1 becomes 0.
    void SetInternalHAlign(int align) { m_cell.SetInternalHAlign(static_cast<Core::Align::EHAlign>(std::clamp(align, 0, 2))); }
    [[nodiscard]] int GetInternalVAlign() const { return m_cell.GetInternalVAlign(); }
    void SetInternalVAlign(int align) { m_cell.SetInternalVAlign(static_cast<Core::Align::EVAlign>(std::clamp(align, 0, 2))); }
    [[nodiscard]] int GetWidth() const { return m_cell.GetSize().width; }
    // The setter takes a whole size, so the height as laid out at this moment goes along with the
    // new width. Reading the width afterwards answers what the layout made of it, which need not
    // be the number written here.
    void SetWidth(int width) { m_cell.SetFixedWidth({width, m_cell.GetSize().height}); }
    [[nodiscard]] int GetHeight() const { return m_cell.GetSize().height; }
    void SetHeight(int height) { m_cell.SetFixedHeight({m_cell.GetSize().width, height}); }
    [[nodiscard]] int GetMinWidth() const { return m_cell.GetMinSize().width; }
    // Both minimums are stored by one call, so the other one is read back and written again. With
    // a minimum of 50 by 20, setting the width to 80 writes 80 by 20; passing a constant for the
    // height would lose the 20.
    void SetMinWidth(int width) { m_cell.SetMinSize({width, m_cell.GetMinSize().height}); }
    [[nodiscard]] int GetMinHeight() const { return m_cell.GetMinSize().height; }
    void SetMinHeight(int height) { m_cell.SetMinSize({m_cell.GetMinSize().width, height}); }
    [[nodiscard]] int GetMaxWidth() const { return m_cell.GetMaxSize().width; }
    void SetMaxWidth(int width) { m_cell.SetMaxSize({width, m_cell.GetMaxSize().height}); }
    [[nodiscard]] int GetMaxHeight() const { return m_cell.GetMaxSize().height; }
    void SetMaxHeight(int height) { m_cell.SetMaxSize({m_cell.GetMaxSize().width, height}); }
    // The two positions have no setter, as they are published read-only: they are results of the
    // layout.
    [[nodiscard]] int GetHPosition() const { return m_cell.GetPosition().x; }
    [[nodiscard]] int GetVPosition() const { return m_cell.GetPosition().y; }
    [[nodiscard]] int GetHOffset() const { return m_cell.GetOffset().dx; }
    // An offset is also written as a pair, so the other direction is carried over unchanged.
    void SetHOffset(int offset) { m_cell.SetOffset({offset, m_cell.GetOffset().dy}); }
    [[nodiscard]] int GetVOffset() const { return m_cell.GetOffset().dy; }
    void SetVOffset(int offset) { m_cell.SetOffset({m_cell.GetOffset().dx, offset}); }
    [[nodiscard]] int GetLayoutType() const { return m_group != nullptr ? m_group->GetLayoutType() : Layout::kVertical; }
    void SetLayoutType(int type)
    {
        // The group is optional, so it is tested before use; the clamp keeps the integer within
        // row 0, column 1 and stack 2.
        if (m_group != nullptr)
            m_group->SetLayoutType(static_cast<Layout::ELayoutType>(std::clamp(type, 0, 2)));
    }

private:
    // Not owned. The model keeps this object after the exposing function has returned, so the cell
    // has to outlive its use there.
    Layout::IGroupLayoutCell& m_cell;
    Layout::CGroupLayoutCell* m_group;
};

// One element's properties object, made when the first property that needs it is published and
// then owned by the skin model.
class CLazyProperties {
public:
    // Stores what is needed to build the object later; constructing this helper allocates nothing,
    // so an element that asks for none of these properties adds no object to the model.
    CLazyProperties(CSkinModelFactory& factory, Layout::IGroupLayoutCell& cell, Layout::CGroupLayoutCell* group)
        : m_factory(factory), m_cell(cell), m_group(group)
    {
    }
    // The first call creates the object and hands it to the model, and later calls answer the same
    // one, so one element's properties share a single object.
    CLayoutCellProperties& Get()
    {
        if (m_properties == nullptr) {
            m_properties = new CLayoutCellProperties(m_cell, m_group);
            // The adapter lets the model destroy an object that has no common base for it.
            // Ownership passes here, which is why this class has no destructor that deletes it.
            m_factory.GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<CLayoutCellProperties>(m_properties));
        }
        return *m_properties;
    }

private:
    CSkinModelFactory& m_factory;
    Layout::IGroupLayoutCell& m_cell;
    Layout::CGroupLayoutCell* m_group;
    // Not owned once Get has run. Wrappers bound to the object go on using it after this helper, a
    // local of the exposing function, is gone.
    CLayoutCellProperties* m_properties = nullptr;
};

// The text a layout property's record shows its values with: the texts of an enumeration
// (separated by ";"), the whole number, or neither for the value type's default.
struct SValueText {
    // Takes precedence over number when both are set.
    const char* enumeration = nullptr;
    bool number = false;
};

// For whole numbers; the enumeration has to stay null, or the number flag would be ignored.
constexpr SValueText kNumberText{nullptr, true};

// A layout property's record; its value text is made only for a property the skin asks for.
struct SLayoutParamInfo {
    std::uint32_t valueType;
    double min;
    double max;
    SValueText text;
    const char* displayName = nullptr;

    // Allocates a new value text on each call, so it is called once per registration and after the
    // name check.
    [[nodiscard]] SExposedParamInfo Make() const
    {
        // Stays null when the record names neither form, as for "scaling".
        DataModel::Objects::IParamValueToText* valueToText = nullptr;
        if (text.enumeration != nullptr)
            valueToText = new CEnumToText(text.enumeration);
        else if (text.number)
            valueToText = new CParamValueToText("%.0f", false, "{value}");
        return {valueType, min, max, valueToText, displayName};
    }
};

// A read-write property; current is the record's default.
template <class Object, class T, class Target>
bool ExposeLayoutParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* property, Target&& target,
                       T (Object::*getter)() const, void (Object::*setter)(T), Core::IEventProvider* provider,
                       const SLayoutParamInfo& info, bool ranged, const double* current = nullptr)
{
    // An empty name means that the skin did not ask for this property. That is a success, so the
    // caller's chain goes on to the next one.
    const std::string name = RequestedPropertyName(factory, attributes, property);
    if (name.empty())
        return true;
    // The target is a function and not a reference so that it runs after the name check; for the
    // lazy properties this call is what creates the object.
    Object& object = target();
    auto wrapper = MakeWidgetParamWrapper(object, getter, setter, provider);
    // Without a given default, the value that the object has at the moment of publishing becomes
    // the default, so the element's attributes must have been applied to it before.
    const double value = current != nullptr ? *current : static_cast<double>((object.*getter)());
    // The callers pass false for enumerations and on/off switches, whose limits are fixed, and
    // true for numbers.
    if (!ranged)
        return RegisterExposedParam(factory, attributes, std::move(wrapper), name, property, info.Make(), value, true);
    return RegisterRangedParam(factory, attributes, std::move(wrapper), name, property, info.Make(), value);
}

// A read-only property (always ranged).
template <class Object, class T, class Target>
bool ExposeLayoutConstParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* property,
                            Target&& target, T (Object::*getter)() const, Core::IEventProvider* provider,
                            const SLayoutParamInfo& info)
{
    const std::string name = RequestedPropertyName(factory, attributes, property);
    if (name.empty())
        return true;
    Object& object = target();
    using CWrapper =
        DataModel::TConstCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo, T,
                                             DataModel::DefaultGetValueConverter<T, double, T>>;
    // The wrapper gets a getter and no setter, so the property can be followed through its
    // provider but not written.
    auto wrapper = std::make_unique<CWrapper>(&object, getter, provider, nullptr);
    return RegisterRangedParam(factory, attributes, std::move(wrapper), name, property, info.Make(),
                               static_cast<double>((object.*getter)()));
}

// Without requests no property is published: an element's twenty-odd names need not be formed.
bool NothingRequested(CSkinModelFactory& factory)
{
    return factory.GetRequiredSet().IsEmpty();
}

bool ExposeLayoutAction(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* property,
                        Layout::ILayoutCell& cell, void (Layout::ILayoutCell::*member)())
{
    // Follows the same rule as the parameters: an action that was not asked for counts as a
    // success.
    const std::string name = RequestedPropertyName(factory, attributes, property);
    if (name.empty())
        return true;
    // The action calls the member on this very cell, so the cell must exist for as long as the
    // action can be run.
    auto* action = new DataModel::Objects::TActionWrapper<Layout::ILayoutCell>(&cell, member);
    return factory.GetSkinModel().AddAction(name.c_str(), action, &factory.GetRequiredSet(), 1);
}

// The range a margin or spacing attribute pair gives, -100 .. 100 without them.
SLayoutParamInfo IntRange(const IConstNamedAttributes& attributes, const char* minName, const char* maxName,
                          const char* displayName)
{
    // The two ends fall back separately: "min_h_margin" of "0" without a maximum gives 0 .. 100.
    return {kParamInteger, static_cast<double>(Containers::GetAttributeInt(attributes, minName, -100)),
            static_cast<double>(Containers::GetAttributeInt(attributes, maxName, 100)), kNumberText, displayName};
}

SLayoutParamInfo Enumeration(const char* texts, const char* displayName)
{
    // The limits 0 .. 2 fit exactly three texts, and their order has to follow the integers of the
    // enumeration: for the layout type, "horizontal" is 0, "vertical" 1 and "stack" 2. A fourth
    // text would need a higher limit here and in the clamps of CLayoutCellProperties.
    return {kParamInteger, 0, 2, {texts, false}, displayName};
}

} // namespace

// Publishes what any cell has, whether it holds other cells or a widget. It is to be called after
// the cell's attributes are applied, because the size limits, the scaling limit and most defaults
// are taken from the cell's present state.
bool ExposeLayoutCellProperties(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                                Layout::IGroupLayoutCell& cell)
{
    if (NothingRequested(factory))
        return true;
    using P = CLayoutCellProperties;
    using G = Layout::IGroupLayoutCell;
    using L = Layout::ILayoutCell;
    // No group is passed, because the layout type is not among the properties published here.
    CLazyProperties lazy(factory, cell, nullptr);
    // These functions capture locals and parameters by reference, which is enough because they run
    // during this call; the wrappers keep the object they return and not the functions.
    auto properties = [&lazy]() -> P& { return lazy.Get(); };
    auto group = [&cell]() -> G& { return cell; };
    auto layout = [&cell]() -> L& { return cell; };
    const Core::C2DSize minimum = cell.GetMinSize();
    const Core::C2DSize maximum = cell.GetMaxSize();
    // A negative limit means none, so it opens the range to 0 below or to the largest int above. A
    // minimum width of 50 with a maximum of -1 gives 50 .. 2147483647. The range is fixed here:
    // setting "min_width" later does not change the record of "width".
    const double minWidth = minimum.width < 0 ? 0 : minimum.width;
    const double maxWidth = maximum.width < 0 ? kIntMax : maximum.width;
    const double minHeight = minimum.height < 0 ? 0 : minimum.height;
    const double maxHeight = maximum.height < 0 ? kIntMax : maximum.height;
    // The default of both offsets, in place of the present value: a cell loaded with "h_offset" 15
    // still has 0 as its default. Its address is used just during this call.
    const double zero = 0.0;
    // The upper limit is 100 unless the cell already scales by more: a scaling of 150 raises it to
    // 150, so the present value stays within its own range.
    const double scalingMax = std::max(100.0, cell.GetScaling());
    // Size and position also change through the layout itself, without a write to the parameter,
    // so their wrappers need these events to notice it. The properties below with a null provider
    // have no such event to follow.
    Core::IEventProvider* sizeChanged = &cell.GetSizeChangedEvent();
    Core::IEventProvider* positionChanged = &cell.GetPositionChangedEvent();

    // The first registration that fails ends the chain and makes the result false; the later
    // properties are then not published, and those before it are not taken back here.
    return ExposeLayoutParam(factory, attributes, "h_margin", group, &G::GetHMargin, &G::SetHMargin, nullptr,
                             IntRange(attributes, "min_h_margin", "max_h_margin", "H Margin"), true) &&
           ExposeLayoutParam(factory, attributes, "v_margin", group, &G::GetVMargin, &G::SetVMargin, nullptr,
                             IntRange(attributes, "min_v_margin", "max_v_margin", "V Margin"), true) &&
           ExposeLayoutParam(factory, attributes, "internal_h_align", properties, &P::GetInternalHAlign, &P::SetInternalHAlign,
                             nullptr, Enumeration("left;center;right", "Internal H-Align"), false) &&
           ExposeLayoutParam(factory, attributes, "internal_v_align", properties, &P::GetInternalVAlign, &P::SetInternalVAlign,
                             nullptr, Enumeration("top;center;bottom", "Internal V-Align"), false) &&
           ExposeLayoutParam(factory, attributes, "display", layout, &L::IsShown, &L::Show, nullptr,
                             {kParamBoolean, 0, 1, {"false;true", false}, "Display"}, false) &&
           ExposeLayoutParam(factory, attributes, "scaling", layout, &L::GetScaling, &L::SetScaling, nullptr,
                             {kParamContinuous, 0, scalingMax, {}, "Scaling"}, true) &&
           ExposeLayoutParam(factory, attributes, "width", properties, &P::GetWidth, &P::SetWidth, sizeChanged,
                             {kParamInteger, minWidth, maxWidth, kNumberText, "Width"}, true) &&
           ExposeLayoutParam(factory, attributes, "height", properties, &P::GetHeight, &P::SetHeight, sizeChanged,
                             {kParamInteger, minHeight, maxHeight, kNumberText, "Height"}, true) &&
           ExposeLayoutParam(factory, attributes, "min_width", properties, &P::GetMinWidth, &P::SetMinWidth, nullptr,
                             {kParamInteger, -1, kIntMax, kNumberText, "Min Width"}, true) &&
           ExposeLayoutParam(factory, attributes, "min_height", properties, &P::GetMinHeight, &P::SetMinHeight, nullptr,
                             {kParamInteger, -1, kIntMax, kNumberText, "Min Height"}, true) &&
           ExposeLayoutParam(factory, attributes, "max_width", properties, &P::GetMaxWidth, &P::SetMaxWidth, nullptr,
                             {kParamInteger, -1, kIntMax, kNumberText, "Max Width"}, true) &&
           ExposeLayoutParam(factory, attributes, "max_height", properties, &P::GetMaxHeight, &P::SetMaxHeight, nullptr,
                             {kParamInteger, -1, kIntMax, kNumberText, "Max Height"}, true) &&
           ExposeLayoutConstParam(factory, attributes, "h_position", properties, &P::GetHPosition, positionChanged,
                                  {kParamInteger, 0, kIntMax, kNumberText, "H Position"}) &&
           ExposeLayoutConstParam(factory, attributes, "v_position", properties, &P::GetVPosition, positionChanged,
                                  {kParamInteger, 0, kIntMax, kNumberText, "V Position"}) &&
           // Offsets may move a cell left or up.
           ExposeLayoutParam(factory, attributes, "h_offset", properties, &P::GetHOffset, &P::SetHOffset, nullptr,
                             {kParamInteger, kIntMin, kIntMax, kNumberText, "Horizontal Offset"}, true, &zero) &&
           ExposeLayoutParam(factory, attributes, "v_offset", properties, &P::GetVOffset, &P::SetVOffset, nullptr,
                             {kParamInteger, kIntMin, kIntMax, kNumberText, "Vertical Offset"}, true, &zero) &&
           ExposeLayoutAction(factory, attributes, "BeginLayoutChange", cell, &L::BeginLayoutChange) &&
           ExposeLayoutAction(factory, attributes, "EndLayoutChange", cell, &L::EndLayoutChange);
}

// Adds what a group has beyond the common properties; those are published by
// ExposeLayoutCellProperties, which this function does not call.
bool ExposeGroupCellProperties(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                               Layout::CGroupLayoutCell& cell)
{
    if (NothingRequested(factory))
        return true;
    using P = CLayoutCellProperties;
    using C = Layout::CGroupLayoutCell;
    // The same cell is passed twice, once as a plain cell and once as the group, which is what
    // makes the layout type readable and writable.
    CLazyProperties lazy(factory, cell, &cell);
    auto properties = [&lazy]() -> P& { return lazy.Get(); };
    auto group = [&cell]() -> C& { return cell; };
    // The spacing range is read whether or not the spacing is wanted.
    const SLayoutParamInfo spacing = IntRange(attributes, "min_spacing", "max_spacing", "Spacing");
    return ExposeLayoutParam(factory, attributes, "layout_type", properties, &P::GetLayoutType, &P::SetLayoutType, nullptr,
                             Enumeration("horizontal;vertical;stack", "Layout"), false) &&
           ExposeLayoutParam(factory, attributes, "spacing", group, &C::GetSpacing, &C::SetSpacing, nullptr, spacing, true) &&
           ExposeLayoutParam(factory, attributes, "reflow", group, &C::IsReflow, &C::SetReflow, nullptr,
                             {kParamBoolean, 0, 1, {"Off;On", false}, "Reflow"}, false);
}

bool ExposeLayoutOptionProperties(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                                  Layout::ILayoutOptions& options)
{
    if (NothingRequested(factory))
        return true;
    using O = Layout::ILayoutOptions;
    auto target = [&options]() -> O& { return options; };
    // One event serves all three options, so a change to one of them also notifies the wrappers of
    // the other two.
    Core::IEventProvider* changed = &options.GetChangedEvent();
    // The alignments bind straight to the options, without the clamping helper that the internal
    // alignments of a cell go through.
    return ExposeLayoutParam(factory, attributes, "h_align", target, &O::GetHAlign, &O::SetHAlign, changed,
                             Enumeration("left;center;right", "H Align"), false) &&
           ExposeLayoutParam(factory, attributes, "v_align", target, &O::GetVAlign, &O::SetVAlign, changed,
                             Enumeration("top;center;bottom", "V Align"), false) &&
           ExposeLayoutParam(factory, attributes, "flex", target, &O::GetFlex, &O::SetFlex, changed,
                             {kParamContinuous, 0, 100, kNumberText, "Flex"}, true);
}

// Publishes the visibility of the widget in the cell, a property apart from "display", which goes
// through the cell's own Show.
bool ExposeWidgetCellVisible(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                             GUI::CWidgetLayoutCellBase& cell)
{
    if (NothingRequested(factory))
        return true;
    using W = GUI::CWidgetLayoutCellBase;
    auto target = [&cell]() -> W& { return cell; };
    // The display name is null, so the record carries no name of its own for this property.
    return ExposeLayoutParam(factory, attributes, "visible", target, &W::IsWidgetVisible, &W::SetWidgetVisible, nullptr,
                             {kParamBoolean, 0, 1, {"Hide;Show", false}, nullptr}, false);
}

} // namespace Vesk::AppEngine
