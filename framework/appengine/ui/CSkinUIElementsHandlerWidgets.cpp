// The common widget attributes: attaching a light widget to its parent (or hosting it in a native
// view of its own), the native-widget attributes, the attributes every widget shares with their
// exposures, cursors, blend modes and the image loader with its mask files.

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CRecursiveWidgetGraphics.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/WidgetPropertyExposure.h"
#include "framework/core/containers/CAttributeNamesReader.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/graphics/IGraphicResourcesManager.h"
#include "framework/graphics/ISharedImageResource.h"
#include "framework/gui/CCursor.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/layout/CLightWidgetLayoutCell.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/ILightWidget.h"
#include "framework/gui/resources/IResourcesManager.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

// One row of a lookup table. The tables are searched from the top with strcmp, so names must match
// exactly, including case.
struct SNamedCode {
    const char* name;
    int code;
};

// Cairo's compositing operators (13 has no name).
constexpr SNamedCode kBlendModes[] = {
    {"clear", 0},        {"src", 1},         {"src_over", 2},    {"src_in", 3},      {"src_out", 4},     {"src_atop", 5},
    {"dst", 6},          {"dst_over", 7},    {"dst_in", 8},      {"dst_out", 9},     {"dst_atop", 10},   {"xor", 11},
    {"plus", 12},        {"multiply", 14},   {"screen", 15},     {"overlay", 16},    {"darken", 17},     {"lighten", 18},
    {"color_dodge", 19}, {"color_burn", 20}, {"hard_light", 21}, {"soft_light", 22}, {"difference", 23}, {"exclusion", 24},
    {"hue", 25},         {"saturation", 26}, {"color", 27},      {"value", 28},
};

// The codes go to CreateSystemCursor as they stand, so a number here must not be changed without
// that function. Case matters: "Ibeam" is found, "ibeam" is not.
constexpr SNamedCode kSystemCursors[] = {
    {"normal", 0}, {"hand", 1},         {"cross", 2},         {"wait", 3}, {"up", 4},       {"size", 5},   {"size_h", 6},
    {"size_v", 7}, {"size_up_left", 8}, {"size_up_right", 9}, {"no", 10},  {"working", 11}, {"Ibeam", 12}, {"open_hand", 13},
};

// Must stay equal to the "src_over" code in kBlendModes, as it is the fallback of ParseBlendMode.
constexpr int kSrcOver = 2;

// A value of "true"/"1" or "false"/"0" as the attribute's flag, else def.
bool FlagUnlessFalse(const IConstNamedAttributes& attributes, const char* name)
{
    // Only a text that reads as false gives false; a missing or unrecognised value counts as true.
    return !Containers::IsAttributeFalse(attributes, name);
}

// The dot is part of the result: "knob.png" gives ".png", and a path without a dot gives an empty
// text. Case is kept.
std::string Extension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

// A new[] path of the parser, taken into a string (empty for none).
std::string TakePath(char* path)
{
    // The array form of unique_ptr matches the new[] of the parser and frees the path even if
    // building the string throws.
    std::unique_ptr<char[]> owned(path);
    return owned != nullptr ? std::string(owned.get()) : std::string();
}

} // namespace

// ---- Attaching

bool CSkinUIElementsHandler::AttachLightWidget(GUI::ILightWidget* widget, const IConstNamedAttributes& attributes,
                                               bool mouseSensitiveByDefault, bool autoSize, bool widthFromWidget,
                                               bool heightFromWidget, bool registerWithSkin)
{
    const SFrame& container = GetContainerFrame();
    GUI::ILightWidget* parent = container.lightWidget;
    // A native view is needed when there is no light parent to draw in, when light widgets are not
    // allowed at this point, or when the element asks for one.
    if (parent == nullptr || !AreLightWidgetsAllowed() || Containers::IsAttributeTrue(attributes, "system_widget")) {
        // The skin data owns the widgets it registers; the others belong to their caller.
        auto* adapter = new GUI::CLightWidgetAdapter(widget, 0);
        // The adapter is handed to the skin data before its attributes are applied, so it has an
        // owner even if one of the next steps fails.
        m_skinData->AddNativeWidget(adapter);
        // Attributes and placement are separate statements so that both run; a bad attribute does
        // not keep the widget from being placed.
        const bool applied = ApplyNativeWidgetAttributes(adapter, attributes, true);
        const bool placed =
            PlaceHostingWidget(adapter, widget, attributes, autoSize, widthFromWidget, heightFromWidget, true, true);
        if (registerWithSkin)
            m_skinData->AddLightWidget(widget);
        return applied && placed;
    }
    // If "buffered" is present at all, "anti_flicker" is not looked at: buffered="false" with
    // anti_flicker="true" leaves the widget unbuffered.
    const char* buffered = attributes.GetValue("buffered") != nullptr ? "buffered" : "anti_flicker";
    if (Containers::IsAttributeTrue(attributes, buffered))
        widget->SetBuffered(true);
    if (const char* blend = attributes.GetValue("blend_mode"))
        widget->SetDrawOperator(ParseBlendMode(blend));
    // The widget's own graphics serve as its drag picture. Native widgets need the separate object
    // made in ApplyNativeWidgetAttributes.
    const bool common = ApplyCommonWidgetAttributes(*widget, attributes, mouseSensitiveByDefault, &widget->GetGraphics());
    const bool cell = CreateLightWidgetLayoutCell(widget, attributes, autoSize, widthFromWidget, heightFromWidget) != nullptr;
    // The skin data owns what it registers: the parent then only holds the widget.
    parent->AddChild(widget, registerWithSkin ? 0 : 1, GetInsertionFrame().lightWidget);
    if (registerWithSkin)
        m_skinData->AddLightWidget(widget);
    // The insertion light widget marks a place among the parent's children, so it is cleared for
    // the elements nested in the new widget. The rest of the insertion frame carries over.
    SFrame insertion = GetInsertionFrame();
    insertion.lightWidget = nullptr;
    // From here on the new widget is the container for nested elements. Window, native widget,
    // sibling and tooltip are inherited because the native view is still the same, which lets
    // nested tooltips join the one already there.
    PushFrames({container.window, container.widget, widget, container.nativeSibling, container.tooltip}, insertion);
    return common && cell;
}

// The buffering attributes are applied in order and the last match wins. "anti_flicker" and
// "buffered" can only switch buffering off here: offscreen_type="card" with buffered="false" sets
// mode 1 and then mode 0.
bool CSkinUIElementsHandler::ApplyNativeWidgetAttributes(GUI::IWidget* widget, const IConstNamedAttributes& attributes,
                                                         bool mouseSensitiveByDefault)
{
    if (Containers::AttributeEquals(attributes, "offscreen_type", "card"))
        widget->SetBufferingMode(1);
    else if (Containers::AttributeEquals(attributes, "offscreen_type", "none"))
        widget->SetBufferingMode(0);
    else if (Containers::AttributeEquals(attributes, "offscreen_type", "memory"))
        widget->SetBufferingMode(2);
    if (attributes.GetValue("anti_flicker") != nullptr && !Containers::IsAttributeTrue(attributes, "anti_flicker"))
        widget->SetBufferingMode(0);
    if (attributes.GetValue("buffered") != nullptr && !Containers::IsAttributeTrue(attributes, "buffered"))
        widget->SetBufferingMode(0);
    // If given, the attribute decides alone, and any value but "high" turns immediate refresh off.
    // Otherwise the skin's refresh priority decides, from 2 upwards.
    if (attributes.GetValue("redraw_priority") != nullptr)
        widget->SetRefreshOnInvalidate(Containers::AttributeEquals(attributes, "redraw_priority", "high"));
    else
        widget->SetRefreshOnInvalidate(m_skinData->GetRefreshPriority() >= 2);
    // A native drag source is dragged as a picture of the widget, which the skin model keeps.
    Graphics::I2DGraphics* dragImage = nullptr;
    if (attributes.GetValue("drag_source_ids") != nullptr) {
        auto* image = new CRecursiveWidgetGraphics(*widget);
        // The drag picture refers to the widget and is used after this method returns, so the
        // model takes ownership through the destroy adapter.
        m_modelFactory->GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<CRecursiveWidgetGraphics>(image));
        dragImage = image;
    }
    return ApplyCommonWidgetAttributes(*widget, attributes, mouseSensitiveByDefault, dragImage);
}

bool CSkinUIElementsHandler::PlaceNativeWidget(GUI::IWidget* widget, const IConstNamedAttributes& attributes, bool autoSize,
                                               bool widthFromWidget, bool heightFromWidget, bool openCommand, bool position)
{
    // Read before placing, so that the test below sees the state in which the caller handed the
    // widget over.
    const bool hasView = widget->GetNativeHandle() != nullptr;
    const bool placed =
        PlaceHostingWidget(widget, nullptr, attributes, autoSize, widthFromWidget, heightFromWidget, openCommand, position);
    // Only a widget that came without a native view and is to be opened with the skin is
    // registered. In the other cases ownership stays with the caller.
    if (openCommand && !hasView)
        m_skinData->AddNativeWidget(widget);
    return placed;
}

// ---- Common attributes

void CSkinUIElementsHandler::ApplyFlagAttributes(GUI::IWidgetBase& widget, const IConstNamedAttributes& attributes,
                                                 bool mouseSensitiveByDefault)
{
    // The cursor belongs to this statement and is freed when it ends. A null result, from a
    // missing attribute or a failed load, leaves the widget's cursor alone.
    if (std::unique_ptr<GUI::ICursor> cursor{CreateCursorFromAttribute(attributes)})
        widget.SetCursor(cursor.get());
    widget.Show(FlagUnlessFalse(attributes, "visible"));
    // The focus flags are touched only when their attribute exists, so a widget type keeps its own
    // default otherwise. Visibility, in contrast, is always set.
    if (attributes.GetValue("auto_focus") != nullptr)
        widget.SetAutoFocus(FlagUnlessFalse(attributes, "auto_focus"));
    if (attributes.GetValue("accept_focus") != nullptr)
        widget.SetAcceptFocus(FlagUnlessFalse(attributes, "accept_focus"));
    // The default decides how a missing attribute reads: on unless false, or off unless true.
    // Being a drag source switches the default to on, because a drag starts with the mouse.
    if (mouseSensitiveByDefault || attributes.GetValue("drag_source_ids") != nullptr)
        widget.SetMouseSensitive(FlagUnlessFalse(attributes, "mouse_sensitive"));
    else
        widget.SetMouseSensitive(Containers::IsAttributeTrue(attributes, "mouse_sensitive"));
}

bool CSkinUIElementsHandler::ApplyOpacityAttribute(GUI::IWidgetBase& widget, const IConstNamedAttributes& attributes)
{
    const char* text = attributes.GetValue("opacity");
    if (text == nullptr || *text == '\0')
        return true;
    // A percent sign selects the scale: "50%" gives 50 * 0.01 = 0.5, the same as "0.5". A plain
    // "50" is read as 50 and clamped to 1.0 below.
    double opacity = std::strchr(text, '%') != nullptr ? Containers::GetAttributeDouble(attributes, "opacity", 100.0) * 0.01
                                                       : Containers::GetAttributeDouble(attributes, "opacity", 1.0);
    opacity = opacity < 0.0 ? 0.0 : (opacity > 1.0 ? 1.0 : opacity);
    widget.SetOpacity(static_cast<float>(opacity));
    return true;
}

bool CSkinUIElementsHandler::ApplyCommonWidgetAttributes(GUI::IWidgetBase& widget, const IConstNamedAttributes& attributes,
                                                         bool mouseSensitiveByDefault, Graphics::I2DGraphics* dragImage)
{
    ApplyFlagAttributes(widget, attributes, mouseSensitiveByDefault);
    // The enabled exposure does not take part in the result.
    (void)CModelAttributeGroups(*m_modelFactory).ExposeEnabled(widget, attributes, "");
    const bool opacity = ApplyOpacityAttribute(widget, attributes);
    const bool dragDrop = ApplyDragDropAttributes(widget, attributes, dragImage);
    const char* id = attributes.GetValue("id");
    // Input properties are named after the id, so an element without one is finished here. A
    // failed drag and drop attribute also ends the work before anything more is exposed.
    if (id == nullptr || *id == '\0' || !opacity || !dragDrop)
        return opacity && dragDrop;
    return ExposeInputProperties(widget, attributes);
}

// ---- Cursors and blend modes

GUI::ICursor* CSkinUIElementsHandler::CreateCursorFromAttribute(const IConstNamedAttributes& attributes)
{
    // The caller owns the returned cursor. Null means that the widget keeps the cursor it has,
    // whether none was asked for or it could not be made.
    const char* value = attributes.GetValue("cursor");
    if (value == nullptr || *value == '\0')
        return nullptr;
    // The name is whatever follows the prefix: "system::hand" looks up "hand" and creates cursor
    // 1. An unknown name is logged and not tried as a file.
    if (const char* system = std::strstr(value, "system::")) {
        const char* name = system + std::strlen("system::");
        for (const SNamedCode& cursor : kSystemCursors) {
            if (std::strcmp(cursor.name, name) == 0)
                return GUI::CreateSystemCursor(cursor.code);
        }
        Log(1, std::string("'") + name + "': unknown system cursor. Using default cursor instead.");
        return nullptr;
    }
    // A cursor file passes the same folder check as a picture, so a refusal is logged and counted
    // there as well.
    const std::string path = ConfinePicture(TakePath(m_parser->GetPathAttribute(attributes, {"cursor"})));
    GUI::ICursor* cursor = m_resources != nullptr ? m_resources->GetCursor(path.c_str()) : nullptr;
    if (cursor == nullptr)
        Log(1, "'" + path + "': could not load cursor. Using default cursor instead.");
    return cursor;
}

// Maps a name to its operator code, for example "multiply" to 14. A null or unknown name falls
// back to normal drawing without a log entry.
int CSkinUIElementsHandler::ParseBlendMode(const char* name)
{
    if (name == nullptr)
        return kSrcOver;
    for (const SNamedCode& mode : kBlendModes) {
        if (std::strcmp(mode.name, name) == 0)
            return mode.code;
    }
    return kSrcOver;
}

// ---- Images

const std::string& CSkinUIElementsHandler::ConfinePicture(const std::string& path)
{
    // No path is not a refusal: nothing is logged and the refusal count stays as it is.
    if (path.empty())
        return m_noPicture;
    // Each path is checked against the folders once and the answer is remembered, with an empty
    // text standing for a refusal. A remembered refusal is still logged and counted on every use,
    // which LoadImageAndMasks relies on.
    if (const auto known = m_confinedPictures.find(path); known != m_confinedPictures.end()) {
        if (known->second.empty())
            LogPictureRefusal(path);
        return known->second;
    }
    std::string confined;
    if (!m_parser->ConfineSkinFile(path.c_str(), confined)) {
        // The output may have been written to before the check failed, and anything but an empty
        // text would later count as accepted.
        confined.clear();
        LogPictureRefusal(path);
    }
    // The reference points into the map. MakeImageAndMasks holds one while further paths are
    // added, so the map must be of a kind whose elements stay in place on insertion.
    return m_confinedPictures.emplace(path, std::move(confined)).first->second;
}

void CSkinUIElementsHandler::LogPictureRefusal(const std::string& path)
{
    // The count only grows. LoadImageAndMasks compares it before and after a load to learn whether
    // a file was refused in between.
    ++m_pictureRefusals;
    Log(0, path + ": picture refused, the file is outside the skin folders or not a regular file");
}

CSkinUIElementsHandler::SPictureChoices CSkinUIElementsHandler::ReadPictureChoices(const IConstNamedAttributes& attributes) const
{
    // The texts are read in one pass and addressed by position, so the order of these names must
    // match the indices 0 to 4 below.
    static constexpr Containers::CAttributeNamesReader kNames{"ignore_mask_files", "ignore_mask_file", "ignore_mouse_mask_file",
                                                              "opaque_mouse_mask", "image_scaling"};
    std::array<const char*, kNames.size()> texts;
    kNames.Read(attributes, texts);
    SPictureChoices choices;
    const auto flag = [&](bool set, std::uint8_t bit) { choices.flags |= set ? bit : 0; };
    flag(Containers::IsTrueText(texts[0]), SPictureChoices::kIgnoreMasks);
    // This attribute has three states: true drops the display mask, false insists on it, and a
    // missing one sets neither bit and leaves the choice to the image's file type.
    flag(Containers::IsTrueText(texts[1]), SPictureChoices::kIgnoreDisplayMask);
    flag(Containers::IsFalseText(texts[1]), SPictureChoices::kKeepDisplayMask);
    flag(Containers::IsTrueText(texts[2]), SPictureChoices::kIgnoreMouseMask);
    flag(Containers::IsTrueText(texts[3]), SPictureChoices::kOpaqueMouseMask);
    // The scale is a product: a pixel scale of 2.0 with image_scaling="0.5" loads the image at
    // 1.0. A missing image_scaling counts as 1.0.
    choices.scale = GetPixelScaleFactor() * Containers::ReadDoubleText(texts[4], 1.0);
    return choices;
}

const std::string& CSkinUIElementsHandler::FindDisplayMaskFile(const IConstNamedAttributes& attributes, CNameParts nameParts,
                                                               const std::string& imagePath)
{
    CSkinImageFileFinder::CPicture picture = m_imageFiles.FindPicture(attributes, nameParts, m_parser->GetSkinFolderText());
    return FindDisplayMaskFile(ReadPictureChoices(attributes), picture, imagePath);
}

const std::string& CSkinUIElementsHandler::FindDisplayMaskFile(SPictureChoices choices, CSkinImageFileFinder::CPicture& picture,
                                                               const std::string& imagePath)
{
    // The ignore flags are tested first, so ignore_mask_files="true" wins even over
    // ignore_mask_file="false".
    if ((choices.flags & (SPictureChoices::kIgnoreMasks | SPictureChoices::kIgnoreDisplayMask)) != 0)
        return m_noPicture;
    const std::string extension = Extension(imagePath);
    // PNG and SVG carry their own transparency, so they get a mask file only on request.
    // "knob.bmp" looks for one, "knob.png" does not. The comparison is case sensitive, so
    // "knob.PNG" looks for one too.
    const bool wanted = (choices.flags & SPictureChoices::kKeepDisplayMask) != 0 || imagePath.empty() ||
                        (extension != ".png" && extension != ".svg");
    if (!wanted)
        return m_noPicture;
    return ConfinePicture(picture.DisplayMask());
}

// No file type rule applies here: a mouse mask is looked for with any image unless one of the two
// flags rules it out.
const std::string& CSkinUIElementsHandler::FindMouseMaskFile(SPictureChoices choices, CSkinImageFileFinder::CPicture& picture)
{
    if ((choices.flags & (SPictureChoices::kIgnoreMasks | SPictureChoices::kIgnoreMouseMask)) != 0)
        return m_noPicture;
    return ConfinePicture(picture.MouseMask());
}

// Combines the picture's address with the scale and flags, since the same file loaded with other
// choices is another resource. A collision costs only an extra comparison of keys.
std::size_t CSkinUIElementsHandler::SSharedPictureHash::operator()(const SSharedPictureKey& key) const
{
    return std::hash<const void*>()(key.picture) ^ (std::hash<double>()(key.choices.scale) * 31u) ^ key.choices.flags;
}

const CSkinUIElementsHandler::SSharedPicture*
CSkinUIElementsHandler::FindSharedPicture(const CSkinImageFileFinder::CPicture& picture, SPictureChoices choices) const
{
    // A picture without an identity cannot be recognised again and is never shared. The pointer
    // returned otherwise leads into the map and is meant for immediate use.
    if (picture.Identity() == nullptr || m_sharedPictures.empty())
        return nullptr;
    const auto known = m_sharedPictures.find(SSharedPictureKey{picture.Identity(), choices});
    return known != m_sharedPictures.end() ? &known->second : nullptr;
}

void CSkinUIElementsHandler::KeepSharedPicture(const CSkinImageFileFinder::CPicture& picture, SPictureChoices choices,
                                               const Graphics::ISharedImageResource& image,
                                               const Graphics::ISharedImageResource* mouseMask)
{
    // Nothing is evicted at the limit: what is already kept stays, and further pictures are simply
    // loaded anew each time.
    if (!m_sharePictures || picture.Identity() == nullptr || m_sharedPictures.size() >= kMaxSharedPictures)
        return;
    SSharedPicture& kept = m_sharedPictures[SSharedPictureKey{picture.Identity(), choices}];
    // The map keeps copies of its own, so the caller still owns the image and mask it passed in.
    kept.image.reset(image.CreateCopy(m_pictureCopies));
    kept.mouseMask.reset(mouseMask != nullptr ? mouseMask->CreateCopy(m_pictureCopies) : nullptr);
}

void CSkinUIElementsHandler::LoadImageAndMasks(const IConstNamedAttributes& attributes, CNameParts nameParts,
                                               Graphics::ISharedImageResource*& image, Graphics::ISharedImageResource*& mouseMask)
{
    LoadImageAndMasks(attributes, nameParts, ReadPictureChoices(attributes), image, mouseMask);
}

void CSkinUIElementsHandler::LoadImageAndMasks(const IConstNamedAttributes& attributes, CNameParts nameParts,
                                               SPictureChoices choices, Graphics::ISharedImageResource*& image,
                                               Graphics::ISharedImageResource*& mouseMask)
{
    // Both results are cleared first, so the caller finds null and not a stale pointer on every
    // path that makes nothing.
    image = nullptr;
    mouseMask = nullptr;
    CSkinImageFileFinder::CPicture picture = m_imageFiles.FindPicture(attributes, nameParts, m_parser->GetSkinFolderText());
    // A hit skips the path checks and the loading. The caller gets fresh copies, which it owns
    // exactly as it would own newly loaded resources.
    if (const SSharedPicture* shared = FindSharedPicture(picture, choices)) {
        image = shared->image->CreateCopy(m_pictureCopies);
        mouseMask = shared->mouseMask != nullptr ? shared->mouseMask->CreateCopy(m_pictureCopies) : nullptr;
        return;
    }
    // If a file was refused while loading, the result is not kept. The next use then takes the
    // full path again and logs the refusal again, where a shared copy would hide it.
    const std::size_t refusals = m_pictureRefusals;
    MakeImageAndMasks(picture, choices, image, mouseMask);
    if (image != nullptr && refusals == m_pictureRefusals)
        KeepSharedPicture(picture, choices, *image, mouseMask);
}

void CSkinUIElementsHandler::MakeImageAndMasks(CSkinImageFileFinder::CPicture& picture, SPictureChoices choices,
                                               Graphics::ISharedImageResource*& image, Graphics::ISharedImageResource*& mouseMask)
{
    const std::string& path = ConfinePicture(picture.State());
    // The mask is looked up before the image path is tested, so a refused mask is reported even
    // when there is no image to put it on.
    const std::string& mask = FindDisplayMaskFile(choices, picture, path);
    if (m_resources == nullptr || path.empty())
        return;
    Graphics::IGraphicResourcesManager& graphics = m_resources->GetGraphicResourcesManager();
    image = mask.empty() ? graphics.CreateImageResource(path.c_str(), choices.scale)
                         : graphics.CreateMaskedImageResource(path.c_str(), mask.c_str(), choices.scale);
    // Without an image there is nothing to mask, and an opaque mouse mask means that the whole
    // area reacts. Either way mouseMask stays null.
    if (image == nullptr || (choices.flags & SPictureChoices::kOpaqueMouseMask) != 0)
        return;
    const std::string& mouseFile = FindMouseMaskFile(choices, picture);
    // With no mouse mask file, or a refused one, the mask comes from the image's own alpha if it
    // is transparent. An opaque image gets none. The mask uses the same scale as the image so that
    // the two line up.
    if (mouseFile.empty())
        mouseMask = image->IsTransparent() ? graphics.CreateAlphaMaskResource(path.c_str(), choices.scale) : nullptr;
    else
        mouseMask = graphics.CreateMaskResource(mouseFile.c_str(), choices.scale);
}

} // namespace Vesk::AppEngine
