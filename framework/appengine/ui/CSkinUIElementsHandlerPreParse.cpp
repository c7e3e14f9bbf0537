// The pre-parse pass of the widget elements: each handler adds to the skin model's requests the
// names of the model objects its element's attributes refer to, and creates nothing. A request is
// the attribute's whole value unless the attribute is a ";"-separated list.

#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/core/containers/NamedAttributeReaders.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

void RequestAttribute(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* name)
{
    CModelAttributeGroups(factory).AddRequiredIdFromAttribute(attributes, name);
}

void RequestList(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* name)
{
    // No set is named here, whereas PreParseRequires passes its target sets explicitly.
    CModelAttributeGroups(factory).AddRequiredIds(attributes.GetValue(name), nullptr);
}

// name prefixed by each prefix, in order.
void RequestPrefixed(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                     std::initializer_list<const char*> prefixes, const char* name)
{
    // The joined name is a temporary that lives until the call returns, so its c_str() is valid
    // throughout. The prefix "x_" with "param_id" reads the attribute "x_param_id".
    for (const char* prefix : prefixes)
        RequestAttribute(factory, attributes, (std::string(prefix) + name).c_str());
}

} // namespace

// The drag and drop requests shared by most handlers here. It returns true in all cases, so a
// handler that ends with it can't fail either.
bool CSkinUIElementsHandler::PreParseCommon(const IConstNamedAttributes& attributes)
{
    CSkinModelFactory& factory = *m_modelFactory;
    RequestList(factory, attributes, "drag_source_ids");
    RequestList(factory, attributes, "drop_target_ids");
    // Tested for presence only, so an empty drop_target_ids also counts. Without the attribute,
    // the two dropped file lists are not looked at and "alive" is not requested.
    if (attributes.GetValue("drop_target_ids") != nullptr) {
        factory.GetRequiredSet().Add("alive");
        RequestList(factory, attributes, "dropped_file_name_string_ids");
        RequestList(factory, attributes, "dropped_file_path_string_ids");
    }
    return true;
}

// The same list goes into two sets: the names become both required and exposed.
bool CSkinUIElementsHandler::PreParseRequires(const IConstNamedAttributes& attributes)
{
    CModelAttributeGroups groups(*m_modelFactory);
    groups.AddRequiredIds(attributes.GetValue("requires"), &m_modelFactory->GetRequiredSet());
    groups.AddRequiredIds(attributes.GetValue("requires"), &m_modelFactory->GetExposedSet());
    return true;
}

bool CSkinUIElementsHandler::PreParseCanvas(const IConstNamedAttributes& attributes)
{
    (void)PreParseRequires(attributes);
    return PreParseCommon(attributes);
}

bool CSkinUIElementsHandler::PreParseStringId(const IConstNamedAttributes& attributes)
{
    RequestAttribute(*m_modelFactory, attributes, "string_id");
    return PreParseCommon(attributes);
}

bool CSkinUIElementsHandler::PreParseParamId(const IConstNamedAttributes& attributes)
{
    RequestAttribute(*m_modelFactory, attributes, "param_id");
    return PreParseCommon(attributes);
}

// A menu button can refer to two objects, the parameter it sets and a separate parameter info for
// display, so both names are requested.
bool CSkinUIElementsHandler::PreParseMenuButton(const IConstNamedAttributes& attributes)
{
    RequestAttribute(*m_modelFactory, attributes, "param_id");
    RequestAttribute(*m_modelFactory, attributes, "display_param_info_id");
    return PreParseCommon(attributes);
}

// Each axis has its own parameter: the names come from x_param_id, y_param_id and z_param_id.
bool CSkinUIElementsHandler::PreParseXYZPad(const IConstNamedAttributes& attributes)
{
    RequestPrefixed(*m_modelFactory, attributes, {"x_", "y_", "z_"}, "param_id");
    return PreParseCommon(attributes);
}

// Up to six parameters are requested: one value, one zoom and one offset for each of the two axes.
// The zoom and offset names are written out in full, as the axis prefix alone doesn't produce them
// from "param_id".
bool CSkinUIElementsHandler::PreParseZoomSelectPad(const IConstNamedAttributes& attributes)
{
    CSkinModelFactory& factory = *m_modelFactory;
    RequestPrefixed(factory, attributes, {"x_", "y_"}, "param_id");
    for (const char* name : {"x_zoom_param_id", "y_zoom_param_id", "x_offset_param_id", "y_offset_param_id"})
        RequestAttribute(factory, attributes, name);
    return PreParseCommon(attributes);
}

bool CSkinUIElementsHandler::PreParseParamInfoId(const IConstNamedAttributes& attributes)
{
    RequestAttribute(*m_modelFactory, attributes, "param_info_id");
    return PreParseCommon(attributes);
}

// The same three axes as the XYZ pad, but naming parameter infos rather than parameters.
bool CSkinUIElementsHandler::PreParseXYZParamInfoId(const IConstNamedAttributes& attributes)
{
    RequestPrefixed(*m_modelFactory, attributes, {"x_", "y_", "z_"}, "param_info_id");
    return PreParseCommon(attributes);
}

bool CSkinUIElementsHandler::PreParseCurveId(const IConstNamedAttributes& attributes)
{
    RequestAttribute(*m_modelFactory, attributes, "curve_id");
    return PreParseCommon(attributes);
}

bool CSkinUIElementsHandler::PreParseXYCurveId(const IConstNamedAttributes& attributes)
{
    RequestPrefixed(*m_modelFactory, attributes, {"x_", "y_"}, "curve_id");
    return PreParseCommon(attributes);
}

bool CSkinUIElementsHandler::PreParseSurfaceId(const IConstNamedAttributes& attributes)
{
    RequestAttribute(*m_modelFactory, attributes, "surface_id");
    return PreParseCommon(attributes);
}

// The three attributes are independent: when both action_id and action are present, both names are
// requested, with no preference between them.
bool CSkinUIElementsHandler::PreParseAction(const IConstNamedAttributes& attributes)
{
    for (const char* name : {"action_id", "action", "right_click_action_id"})
        RequestAttribute(*m_modelFactory, attributes, name);
    return PreParseCommon(attributes);
}

// PreParseAction already ends in PreParseCommon, so the common requests are not repeated here. Its
// result can be dropped because it is always true.
bool CSkinUIElementsHandler::PreParseMenuItem(const IConstNamedAttributes& attributes)
{
    (void)PreParseAction(attributes);
    RequestAttribute(*m_modelFactory, attributes, "checked_param_id");
    return true;
}

// Requests just the two strings, for the path and the name of the file; the drag and drop
// attributes are not read for this element.
bool CSkinUIElementsHandler::PreParseFileSelectMenu(const IConstNamedAttributes& attributes)
{
    RequestAttribute(*m_modelFactory, attributes, "file_path_string_id");
    RequestAttribute(*m_modelFactory, attributes, "file_name_string_id");
    return true;
}

// The names requested here are built from the element's id instead of being read from an
// attribute, so they go straight into the required set.
bool CSkinUIElementsHandler::PreParseView3D(const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    // The id must be present and not empty, since it is the first part of each name. With
    // id="view" the requests run from "view.transform.tx" to "view.transform.rz", three for
    // translation and three for rotation.
    if (id != nullptr && *id != '\0' && Containers::IsAttributeTrue(attributes, "persistent_viewpoint")) {
        for (const char* suffix :
             {".transform.tx", ".transform.ty", ".transform.tz", ".transform.rx", ".transform.ry", ".transform.rz"})
            m_modelFactory->GetRequiredSet().Add((std::string(id) + suffix).c_str());
    }
    // Reached with or without a persistent viewpoint, so drag and drop work in both cases.
    return PreParseCommon(attributes);
}

} // namespace Vesk::AppEngine
