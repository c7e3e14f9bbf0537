// VIEW_3D, the OpenGL viewer of a skin, and the objects nested in it: XY_CURVES_3D,
// COLOR_SURFACE_3D, GRID_3D and GL_OBJECT_3D. Each object goes into the open object above it (the
// viewer's root at first) before the sibling whose end was read last, so later siblings draw
// first; the viewer and the objects publish their camera, appearance and counts.

#include <memory>
#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/RangedParamExposure.h"
#include "framework/appengine/widgets/C3DColorSurface.h"
#include "framework/appengine/widgets/C3DGLScriptObject.h"
#include "framework/appengine/widgets/C3DGrid.h"
#include "framework/appengine/widgets/C3DXYZCurves.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/graphics/opengl/C3DCompositeObject.h"
#include "framework/gui/opengl/CGUI3DObjectViewer.h"
#include "framework/scripting/IAppScriptEngine.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamContinuous;
using DataModel::Objects::kParamInteger;
using GUI::OpenGL::C3DObjectBase;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::COpenGLWidget;
using GUI::OpenGL::I3DObject;
namespace Widgets = DataModel::GUIWidgets;

namespace {

// Logged by Find3DParent() when an object element has no open 3D parent.
constexpr const char* kOutsideViewer = "Cannot create 3D Object outside of a 3D Viewer";

// A read-write property over getter and setter of object, with the given capture (null: its own)
// and, when ranged, the ".min", ".max" and ".default" attributes of the property.
template <class Object, class T>
bool ExposeProperty(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* property, Object& object,
                    T (Object::*getter)() const, void (Object::*setter)(T), Core::IEventProvider* provider,
                    Core::ICapture* capture, const SExposedParamInfo& info, bool ranged)
{
    // An empty name means the skin did not ask for this property. That counts as success, so
    // callers can try each property without checking first.
    const std::string name = RequestedPropertyName(factory, attributes, property);
    if (name.empty()) {
        // The caller may have allocated valueToText with new while filling in info, and on this
        // path nothing else receives it, so it is freed here. Deleting null, as for the float
        // properties, does nothing.
        delete info.valueToText;
        return true;
    }
    // The wrapper keeps member pointers into object and so relies on object staying alive as long
    // as the property is in use.
    auto wrapper = MakeWidgetParamWrapper(object, getter, setter, provider, capture);
    // The value is read back from the object, so callers must apply the XML attribute before they
    // expose the property. With opacity="0.4" already set, current is about 0.4; a bool becomes
    // 0.0 or 1.0.
    const auto current = static_cast<double>((object.*getter)());
    if (ranged)
        return RegisterRangedParam(factory, attributes, std::move(wrapper), name, property, info, current);
    return RegisterExposedParam(factory, attributes, std::move(wrapper), name, property, info, current, true);
}

// "<id>.vendor", "<id>.renderer" or "<id>.version": a read-only text of the viewer.
bool ExposeGLString(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* property,
                    CGUI3DObjectViewer& viewer, const char* (GUI::OpenGL::COpenGLWidgetBase::*getter)() const)
{
    const std::string name = RequestedPropertyName(factory, attributes, property);
    if (name.empty())
        return true;
    using CWrapper =
        DataModel::TConstCaptureValueWrapper<GUI::OpenGL::COpenGLWidgetBase, DataModel::Objects::IConstStringInfo,
                                             DataModel::Objects::CStringInfo, const char*,
                                             DataModel::DefaultGetValueConverter<const char*, const char*, const char*>>;
    // The getter is stored in the wrapper and not called here, so exposing the text does not
    // itself query OpenGL.
    auto* wrapper = new CWrapper(&viewer, getter, nullptr, nullptr);
    wrapper->GetInfoRecord().SetName(name.c_str());
    return factory.GetSkinModel().AddConstString(name.c_str(), wrapper, &factory.GetRequiredSet(), 1);
}

// "points" 0, "wireframe" 1, anything else 2 (solid).
std::int32_t ReadDrawStyle(const IConstNamedAttributes& attributes)
{
    // There is no error path: a missing or misspelt draw_style gives solid.
    if (Containers::AttributeEquals(attributes, "draw_style", "points"))
        return Widgets::k3DDrawPoints;
    if (Containers::AttributeEquals(attributes, "draw_style", "wireframe"))
        return Widgets::k3DDrawWireframe;
    return Widgets::k3DDrawSolid;
}

// One row of the property tables below: the attribute name with the setter and getter of the
// viewer value it stands for. The member pointers let one loop expose several axes.
struct SViewerAxis {
    const char* property;
    void (COpenGLWidget::*setter)(float);
    float (COpenGLWidget::*getter)() const;
};

} // namespace

// ---- Shared steps

I3DObject* CSkinUIElementsHandler::Find3DParent()
{
    // Gives the object that a new element should go into, or null after logging. A caller that
    // gets null must still push an entry on the object stack, because the end handler pops one for
    // each element.
    I3DObject* parent = GetCurrent3DParent();
    if (parent == nullptr)
        Log(0, kOutsideViewer);
    return parent;
}

// Links object under parent and makes it the open object, so elements nested in it become its
// children. Start handlers call this as soon as the object exists and before they read attributes;
// a later failure then still leaves one stack entry for On3DObjectEnd() to pop.
void CSkinUIElementsHandler::Add3DObject(I3DObject* parent, I3DObject* object)
{
    // m_3DInsertion is the sibling that was closed last, or null for a first child. With siblings
    // A, B and C, B is added before A and C before B, which gives the order C, B, A.
    parent->AddChild(object, m_3DInsertion);
    Push3DObject(object);
    // Cleared because the next element may be a child of object, and the remembered sibling
    // belongs to another parent. When object itself ends, On3DObjectEnd() sets the insertion point
    // again for this level.
    m_3DInsertion = nullptr;
}

// Applies what all 3D objects share: opacity, visibility and position. Opacity and visibility are
// also exposed as properties, while the position is only read from the attributes. The setters run
// first because ExposeProperty() takes the current value from the object.
bool CSkinUIElementsHandler::Apply3DObjectAttributes(C3DObjectBase& object, const IConstNamedAttributes& attributes)
{
    object.SetOpacity(Containers::GetAttributeFloat(attributes, "opacity", 1.0F));
    // Tested as "not false", so an object without the attribute is visible.
    object.SetVisible(!Containers::IsAttributeFalse(attributes, "visible"));
    object.SetPosition(Containers::GetAttributeFloat(attributes, "x_position", 0.0F),
                       Containers::GetAttributeFloat(attributes, "y_position", 0.0F),
                       Containers::GetAttributeFloat(attributes, "z_position", 0.0F));
    CSkinModelFactory& factory = *m_modelFactory;
    bool result = ExposeProperty<C3DObjectBase, float>(factory, attributes, "opacity", object, &C3DObjectBase::GetOpacity,
                                                       &C3DObjectBase::SetOpacity, nullptr, nullptr,
                                                       {kParamContinuous, 0.0, 1.0, nullptr, nullptr}, false);
    // The texts follow the numeric values: "false" is 0 and "true" is 1. The call stands to the
    // left of && result so that it runs even if exposing the opacity failed; the other way round,
    // the first failure would skip it. The same order is used throughout these handlers.
    result = ExposeProperty<C3DObjectBase, bool>(
                 factory, attributes, "visible", object, &C3DObjectBase::IsVisible, &C3DObjectBase::SetVisible, nullptr, nullptr,
                 {kParamBoolean, 0.0, 1.0, new DataModel::Objects::CEnumToText("false;true"), nullptr}, false) &&
             result;
    return result;
}

// Closes the innermost 3D object and makes it the insertion point for its next sibling. This
// overwrites whatever its own children left in m_3DInsertion, so the value is again one from the
// right level.
bool CSkinUIElementsHandler::On3DObjectEnd()
{
    if (m_3DObjects.empty())
        return true;
    I3DObject* object = m_3DObjects.back();
    m_3DObjects.pop_back();
    // A null entry stands for an element that created no object. The insertion point is then left
    // alone, and the next sibling goes before the last one that was really added.
    if (object != nullptr)
        m_3DInsertion = object;
    return true;
}

// ---- VIEW_3D

bool CSkinUIElementsHandler::ExposeView3DProperties(CGUI3DObjectViewer& viewer, const IConstNamedAttributes& attributes)
{
    // Called only for a viewer with an id, after its scales and default view are set, since the
    // current values of the viewer are recorded with the properties.
    CSkinModelFactory& factory = *m_modelFactory;
    // Concerns the six camera values only; the ratios and the OpenGL texts are never put in the
    // persistent set here.
    const bool persistent = Containers::IsAttributeTrue(attributes, "persistent_viewpoint");
    bool result = true;
    static constexpr SViewerAxis kRatios[] = {{"x_ratio", &COpenGLWidget::SetScaleX, &COpenGLWidget::GetScaleX},
                                              {"y_ratio", &COpenGLWidget::SetScaleY, &COpenGLWidget::GetScaleY},
                                              {"z_ratio", &COpenGLWidget::SetScaleZ, &COpenGLWidget::GetScaleZ}};
    // The attribute is not checked against the 0 to 1 limits before it reaches the setter:
    // x_ratio="3" is passed on as 3. HoldingValue() therefore gets the getter's value along with
    // the limits. The ratios have no change event or capture of their own to pass.
    for (const SViewerAxis& axis : kRatios)
        result = ExposeProperty<COpenGLWidget, float>(
                     factory, attributes, axis.property, viewer, axis.getter, axis.setter, nullptr, nullptr,
                     HoldingValue({kParamContinuous, 0.0, 1.0}, (viewer.*axis.getter)()), false) &&
                 result;
    // The camera properties below are all given this same capture, so the skin data is told about
    // it once for the viewer, not once per property.
    m_skinData->AddCaptureSource(&viewer.GetCapture());
    struct SCamera {
        SViewerAxis axis;
        Core::IEventProvider& changed;
        double low, high;
        bool ranged;
    };
    // Built anew for each viewer, unlike the static ratio table, because the rows refer to the
    // events of this particular viewer. Rotations run from -180 to 180 and are not ranged;
    // translations are, so a skin can also ask for their ".min", ".max" and ".default". The z
    // translation covers -20 to 0, which holds the default of -2 set in OnView3DStart().
    const SCamera cameras[] = {{{"transform.rx", &COpenGLWidget::SetRotationX, &COpenGLWidget::GetRotationX},
                                viewer.GetRotationXChangedEvent(),
                                -180,
                                180,
                                false},
                               {{"transform.ry", &COpenGLWidget::SetRotationY, &COpenGLWidget::GetRotationY},
                                viewer.GetRotationYChangedEvent(),
                                -180,
                                180,
                                false},
                               {{"transform.rz", &COpenGLWidget::SetRotationZ, &COpenGLWidget::GetRotationZ},
                                viewer.GetRotationZChangedEvent(),
                                -180,
                                180,
                                false},
                               {{"transform.tx", &COpenGLWidget::SetTranslationX, &COpenGLWidget::GetTranslationX},
                                viewer.GetTranslationXChangedEvent(),
                                -10,
                                10,
                                true},
                               {{"transform.ty", &COpenGLWidget::SetTranslationY, &COpenGLWidget::GetTranslationY},
                                viewer.GetTranslationYChangedEvent(),
                                -10,
                                10,
                                true},
                               {{"transform.tz", &COpenGLWidget::SetTranslationZ, &COpenGLWidget::GetTranslationZ},
                                viewer.GetTranslationZChangedEvent(),
                                -20,
                                0,
                                true}};
    for (const SCamera& camera : cameras) {
        const SViewerAxis& axis = camera.axis;
        if (persistent) {
            // Only names the skin asked for are stored, so persistent_viewpoint without any
            // requested camera property adds nothing to the set.
            const std::string name = RequestedPropertyName(factory, attributes, axis.property);
            if (!name.empty())
                factory.GetPersistentSet().Add(name.c_str());
        }
        // &camera.changed is the address of the viewer's own event, not of the table row, so it
        // stays valid after the table goes out of scope.
        result = ExposeProperty<COpenGLWidget, float>(
                     factory, attributes, axis.property, viewer, axis.getter, axis.setter, &camera.changed, &viewer.GetCapture(),
                     HoldingValue({kParamContinuous, camera.low, camera.high}, (viewer.*axis.getter)()), camera.ranged) &&
                 result;
    }
    result = ExposeGLString(factory, attributes, "vendor", viewer, &GUI::OpenGL::COpenGLWidgetBase::GetVendor) && result;
    result = ExposeGLString(factory, attributes, "renderer", viewer, &GUI::OpenGL::COpenGLWidgetBase::GetRenderer) && result;
    return ExposeGLString(factory, attributes, "version", viewer, &GUI::OpenGL::COpenGLWidgetBase::GetVersion) && result;
}

// Creates the viewer with an empty root object, sets its scale and camera, exposes its properties
// and places it as a widget. The root stays on the object stack until OnView3DEnd(), and that is
// how nested elements find their parent.
bool CSkinUIElementsHandler::OnView3DStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    // A nested viewer is refused, but its end tag still reaches OnView3DEnd(). The empty entries
    // and the null object give that handler something of this element's to remove; without the
    // null it would pop the open object of the outer viewer.
    if (GetCurrent3DParent() != nullptr) {
        Log(0, "Cannot instantiate a 3D viewer within another");
        PushEmptyElementEntries();
        Push3DObject(nullptr);
        return false;
    }
    auto* root = new GUI::OpenGL::C3DCompositeObject();
    Push3DObject(root);
    // Drops any insertion point left by an earlier viewer, so the first object here is not placed
    // before an object from another tree.
    m_3DInsertion = nullptr;
    auto* viewer = new CGUI3DObjectViewer(root);
    const auto read = [&attributes](const char* name, float fallback) {
        return Containers::GetAttributeFloat(attributes, name, fallback);
    };
    viewer->SetScaleX(read("x_ratio", 1.0F));
    viewer->SetScaleY(read("y_ratio", 1.0F));
    viewer->SetScaleZ(read("z_ratio", 1.0F));
    // The transform attributes set the default view, and ResetView() then makes it the current
    // one. It has to come after all six defaults and before the properties are exposed, as those
    // read the current values.
    viewer->SetDefaultTranslationX(read("transform.tx", 0.0F));
    viewer->SetDefaultTranslationY(read("transform.ty", 0.0F));
    viewer->SetDefaultTranslationZ(read("transform.tz", -2.0F));
    viewer->SetDefaultRotationX(read("transform.rx", 0.0F));
    viewer->SetDefaultRotationY(read("transform.ry", 0.0F));
    viewer->SetDefaultRotationZ(read("transform.rz", 0.0F));
    viewer->ResetView();
    ApplyScaledSize(*viewer, attributes);
    const char* id = attributes.GetValue("id");
    // Without an id the exposure is skipped and counts as success. A failure is remembered in
    // result, but the viewer is still given its widget attributes and placed.
    bool result = id == nullptr || *id == '\0' || ExposeView3DProperties(*viewer, attributes);
    result = ApplyNativeWidgetAttributes(viewer, attributes, true) && result;
    return PlaceNativeWidget(viewer, attributes, true, true, true, true, true) && result;
}

// Removes the entry pushed by OnView3DStart(), be it the root or the null of a refused viewer, and
// then ends the element like any other widget.
bool CSkinUIElementsHandler::OnView3DEnd()
{
    if (!m_3DObjects.empty()) {
        if (I3DObject* root = m_3DObjects.back())
            m_3DInsertion = root;
        m_3DObjects.pop_back();
    }
    return DefaultEndElement();
}

// ---- The objects

bool CSkinUIElementsHandler::OnXYCurves3DStart(const IConstNamedAttributes& attributes)
{
    // Draws a curve from two sources: one curve viewer supplies x and the other y. Each viewer has
    // an x and a y axis of its own, hence four axis configurations.
    I3DObject* parent = Find3DParent();
    if (parent == nullptr) {
        // Matches the pop in On3DObjectEnd(), which runs for this element too.
        Push3DObject(nullptr);
        return false;
    }
    auto* curves = new Widgets::C3DXYZCurves();
    Add3DObject(parent, curves);
    bool result = Apply3DObjectAttributes(*curves, attributes);
    DataModel::Controls::CCurveViewer& x = curves->GetXCurveViewer();
    DataModel::Controls::CCurveViewer& y = curves->GetYCurveViewer();
    ConnectWidget<const DataModel::IConstCaptureCurve>(x, &x, attributes, "curve_id", "x_");
    ConnectWidget<const DataModel::IConstCaptureCurve>(y, &y, attributes, "curve_id", "y_");
    // The part before the dot picks the curve and the part after it the axis of that curve. So
    // "y_curve.x_" prefixes the attributes for the horizontal range of the curve that supplies y.
    result = ApplyParamPositionAttributes(x.GetXViewerConfig(), attributes, "x_curve.x_") && result;
    result = ApplyParamPositionAttributes(x.GetYViewerConfig(), attributes, "x_curve.y_") && result;
    result = ApplyParamPositionAttributes(y.GetXViewerConfig(), attributes, "y_curve.x_") && result;
    result = ApplyParamPositionAttributes(y.GetYViewerConfig(), attributes, "y_curve.y_") && result;
    // Without a color attribute the curve takes the text colour in force at this point.
    const Core::CColor color = Containers::GetAttributeColor(attributes, "color", GetTextColor());
    curves->SetColor(color.r, color.g, color.b);
    curves->SetPositionsCount(
        Containers::GetAttributeInt(attributes, "positions_count", Widgets::C3DXYZCurves::kDefaultPositionsCount));
    // The upper limit is the largest 32-bit signed integer. The count is read back through the
    // getter, so the property starts from what the object holds, not from the raw attribute.
    return ExposeProperty<Widgets::C3DXYZCurves, std::int32_t>(
               *m_modelFactory, attributes, "positions_count", *curves, &Widgets::C3DXYZCurves::GetPositionsCount,
               &Widgets::C3DXYZCurves::SetPositionsCount, nullptr, nullptr,
               HoldingValue({kParamInteger, 0.0, 2147483647.0}, curves->GetPositionsCount()), true) &&
           result;
}

// Builds a surface from one capture surface, with three axis configurations, a two-colour scale
// and a draw style. As with the other objects, it joins the tree first and is configured
// afterwards.
bool CSkinUIElementsHandler::OnColorSurface3DStart(const IConstNamedAttributes& attributes)
{
    I3DObject* parent = Find3DParent();
    if (parent == nullptr) {
        Push3DObject(nullptr);
        return false;
    }
    auto* surface = new Widgets::C3DColorSurface();
    Add3DObject(parent, surface);
    bool result = Apply3DObjectAttributes(*surface, attributes);
    DataModel::Controls::CSurfaceViewer& viewer = surface->GetSurfaceViewer();
    ConnectWidget<const DataModel::IConstCaptureSurface>(viewer, &viewer, attributes, "surface_id");
    result = ApplyParamPositionAttributes(viewer.GetXViewerConfig(), attributes, "x_") && result;
    result = ApplyParamPositionAttributes(viewer.GetYViewerConfig(), attributes, "y_") && result;
    result = ApplyParamPositionAttributes(viewer.GetZViewerConfig(), attributes, "z_") && result;
    // Without colour attributes the scale runs from black to white.
    const Core::CColor low = Containers::GetAttributeColor(attributes, "low_color", Core::CColor(0, 0, 0));
    const Core::CColor high = Containers::GetAttributeColor(attributes, "high_color", Core::CColor(255, 255, 255));
    surface->SetLowColor(low.r, low.g, low.b);
    surface->SetHighColor(high.r, high.g, high.b);
    // Has to precede the exposure below, which records the style read from the surface as the
    // current value.
    surface->SetDrawStyle(ReadDrawStyle(attributes));
    // Every style the attribute can set, "points" included, can be set back.
    return ExposeProperty<Widgets::C3DColorSurface, std::int32_t>(
               *m_modelFactory, attributes, "draw_style", *surface, &Widgets::C3DColorSurface::GetDrawStyle,
               &Widgets::C3DColorSurface::SetDrawStyle, nullptr, nullptr,
               {kParamInteger, 0.0, 2.0, new DataModel::Objects::CEnumToText("points;wireframe;solid"), nullptr}, false) &&
           result;
}

// Builds a grid with three axes. It has no data source of its own; each axis takes its range from
// attributes and can be tied to a parameter.
bool CSkinUIElementsHandler::OnGrid3DStart(const IConstNamedAttributes& attributes)
{
    I3DObject* parent = Find3DParent();
    if (parent == nullptr) {
        Push3DObject(nullptr);
        return false;
    }
    auto* grid = new Widgets::C3DGrid();
    Add3DObject(parent, grid);
    bool result = Apply3DObjectAttributes(*grid, attributes);
    const std::pair<const char*, DataModel::Controls::CParamViewerConfig*> axes[] = {
        {"x_", &grid->GetXConfig()}, {"y_", &grid->GetYConfig()}, {"z_", &grid->GetZConfig()}};
    // Both calls get the same prefix, so the position attributes and the parameter link of one
    // axis are looked up under the same start of name, such as "x_". A failed axis does not stop
    // the others from being set up.
    for (const auto& [prefix, config] : axes) {
        result = ApplyParamPositionAttributes(*config, attributes, prefix) && result;
        ConnectParamInfoSource(*config, attributes, prefix);
    }
    return result;
}

// Creates an object that is drawn by a script. It needs an open 3D parent, a script engine and a
// non-empty render_script; if one is missing, no object is created and a null entry keeps the
// stack balanced.
bool CSkinUIElementsHandler::OnGLObject3DStart(const IConstNamedAttributes& attributes)
{
    I3DObject* parent = Find3DParent();
    CSkinModelFactory& factory = *m_modelFactory;
    // The engine is asked for only inside a viewer, so an element outside one logs the missing
    // parent and not a missing engine as well.
    IAppScriptEngine* engine = parent != nullptr ? factory.GetScriptEngine() : nullptr;
    if (parent != nullptr && engine == nullptr)
        Log(0, "no script engine available, cannot use script.");
    const char* script = attributes.GetValue("render_script");
    const bool empty = script == nullptr || *script == '\0';
    if (engine != nullptr && empty)
        Log(0, "render_script attribute is empty");
    if (engine == nullptr || empty) {
        Push3DObject(nullptr);
        // A missing engine is tolerated: the element is dropped and the result is true. An empty
        // script, or an element outside a viewer, gives false.
        return parent != nullptr && engine == nullptr;
    }
    if (!factory.IsPreParsed())
        CModelAttributeGroups(factory).AddRequiredIds(attributes.GetValue("requires"), &factory.GetExposedSet());
    (void)engine->UseNamespace("OpenGL");
    // Stays null during pre-compilation, or when the factory does not accept the script text. The
    // object is still created with that null command, so its place in the tree and its properties
    // are set up in those passes too.
    Core::ICommand* command = nullptr;
    if (!factory.IsPreCompilation() && factory.AcceptsScriptText("render_script")) {
        const CSkinParser& parser = factory.GetParser();
        const char* id = attributes.GetValue("id");
        // The id, the file path and a line number go along with the script text; a missing id is
        // passed as an empty string.
        command = engine->CreateScriptCommand(script, id != nullptr ? id : "", parser.GetCurrentFilePath(),
                                              parser.GetCurrentLineNumber() - 1);
        // The model takes over the command through the adapter, which destroys it. The 3D object
        // is handed the plain pointer, so the command must not be deleted anywhere else.
        if (command != nullptr)
            factory.GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<Core::ICommand>(command));
    }
    auto* object = new Widgets::C3DGLScriptObject(command);
    Add3DObject(parent, object);
    const bool result = Apply3DObjectAttributes(*object, attributes);
    // Registers the object with the model as something to disconnect, once it is in the tree and
    // has its attributes.
    factory.GetSkinModel().AddDisconnectable(object, 0);
    const std::string invalidate = RequestedPropertyName(factory, attributes, "Invalidate");
    if (!invalidate.empty()) {
        // Running the action calls Redraw() on this object, which lets the skin ask for a new
        // drawing. The action is created only if its name was requested, and a failure to add it
        // does not change the result of the element.
        auto* action = new DataModel::Objects::CAction(
            new Core::TCommand<Widgets::C3DGLScriptObject>(object, &Widgets::C3DGLScriptObject::Redraw), true);
        action->GetInfoRecord().SetName("Invalidate");
        (void)factory.GetSkinModel().AddAction(invalidate.c_str(), action, &factory.GetRequiredSet(), 1);
    }
    return result;
}

} // namespace Vesk::AppEngine
