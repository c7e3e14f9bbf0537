// The picture elements: IMAGE (an image file in a bitmap light widget, drawn at its own size, tiled
// or stretched) and svg (SVG markup written inside the skin: the content is recorded from the start
// tag, written back as XML at the end tag and drawn by an inline SVG drawer whose current colour
// and inner markup the skin may change through "<id>.currentcolor" and "<id>.innerSVG").

#include <cstring>
#include <memory>
#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParserToXmlString.h"
#include "framework/appengine/parser/IParsedTemplate.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/FontColorExposure.h"
#include "framework/appengine/ui/WidgetPropertyExposure.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/graphics/CSVGSourceGraphics.h"
#include "framework/graphics/ISharedImageResource.h"
#include "framework/gui/light/CBitmapLightWidget.h"
#include "framework/gui/light/CGraphicsLightWidget.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

// Inner markup above this size is refused, at load and through "<id>.innerSVG".
constexpr std::size_t kMaxInnerSVGBytes = 1024 * 1024;

// What the svg element publishes of its drawer: the inner markup (refusing oversized text) and the
// current colour as a whole colour. Owned by the skin model.
class CInlineSVGProperties {
public:
    explicit CInlineSVGProperties(Graphics::CSVGSourceGraphics& drawer) : m_drawer(drawer) {}

    [[nodiscard]] const char* GetInnerSVG() const { return m_drawer.GetInnerSVG(); }
    // Oversized text is dropped silently and the drawer keeps its previous markup. Text of exactly
    // 1048576 bytes still passes, and null skips the length test and goes to the drawer as it is.
    void SetInnerSVG(const char* text)
    {
        if (text != nullptr && std::strlen(text) > kMaxInnerSVGBytes)
            return;
        m_drawer.SetInnerSVG(text);
    }
    // The drawer packs the colour with the first component in the lowest byte: 0x332211 comes back
    // as CColor(0x11, 0x22, 0x33). Bits 24 to 31 are ignored.
    [[nodiscard]] Core::CColor GetColor() const
    {
        const std::uint32_t rgb = m_drawer.GetCurrentColor();
        return Core::CColor(static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                            static_cast<std::uint8_t>((rgb >> 16) & 0xFF));
    }
    void SetColor(const Core::CColor& color) { m_drawer.SetCurrentColor(color); }

private:
    // Held by reference and not owned, so the drawer must live as long as the model can still call
    // the accessors.
    Graphics::CSVGSourceGraphics& m_drawer;
};

using CInnerSVGWrapper =
    DataModel::TCaptureValueWrapper<CInlineSVGProperties, DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo,
                                    const char*, const char*,
                                    DataModel::DefaultGetValueConverter<const char*, const char*, const char*>>;

// Publishes only what the skin asks for. An empty name from RequestedPropertyName means the
// property isn't wanted, and when neither is wanted nothing is allocated and the result is true.
bool ExposeInlineSVG(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, Graphics::CSVGSourceGraphics& drawer)
{
    const std::string innerName = RequestedPropertyName(factory, attributes, "innerSVG");
    const bool colorWanted = !RequestedPropertyName(factory, attributes, "currentcolor").empty();
    if (innerName.empty() && !colorWanted)
        return true;
    // One properties object serves both the markup and the colour. It is handed to the model
    // before the wrappers take its address, so it doesn't depend on either being added.
    auto& properties = FontColorExposureDetail::OwnedByModel(factory, new CInlineSVGProperties(drawer));
    bool result = true;
    if (!innerName.empty()) {
        auto object = std::make_unique<CInnerSVGWrapper>(&properties, &CInlineSVGProperties::GetInnerSVG,
                                                         &CInlineSVGProperties::SetInnerSVG, nullptr, nullptr);
        // The record is filled with the name and the markup loaded so far before the metadata
        // attributes are read, because a later CopyFrom would overwrite what they set.
        object->GetInfoRecord().CopyFrom(DataModel::Objects::CStringInfo(innerName.c_str(), nullptr, drawer.GetInnerSVG()));
        // The two results are kept apart so that the string is still added when its metadata could
        // not be read.
        const bool read = CModelAttributeGroups(factory).ReadSubObjectMetadata(object->GetInfoRecord(), attributes, "innerSVG");
        // release() gives up the wrapper here, so this function must not touch or free it
        // afterwards, whatever AddString returns.
        const bool added = factory.GetSkinModel().AddString(innerName.c_str(), object.release(), &factory.GetRequiredSet(), 1);
        result = read && added;
    }
    return ExposeColorProperties(factory, "currentcolor", attributes, properties, &CInlineSVGProperties::GetColor,
                                 &CInlineSVGProperties::SetColor) &&
           result;
}

// A leading number of the attribute times scale, or fallback when the attribute is absent.
double ReadMargin(const IConstNamedAttributes& attributes, const char* name, double fallback, double scale)
{
    // The fallback is returned without scaling because the caller passes one that is already
    // scaled. With scale 2 and margin="4", the general margin is 8; an absent h_margin then gives
    // 8, not 16, while v_margin="3" gives 6.
    if (attributes.GetValue(name) == nullptr)
        return fallback;
    return Containers::GetAttributeDouble(attributes, name, 0.0) * scale;
}

} // namespace

bool CSkinUIElementsHandler::OnImageStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* widget = new GUI::LightWidgets::CBitmapLightWidget();
    Graphics::CImageGraphics& drawer = widget->GetGraphics();
    Graphics::ISharedImageResource* image = nullptr;
    Graphics::ISharedImageResource* mouseMask = nullptr;
    LoadImageAndMasks(attributes, {"image"}, image, mouseMask);
    // The drawer receives the image and its mask together. Without an image the mask has no user
    // and is deleted here, which does nothing when it is null.
    if (image != nullptr)
        drawer.SetImage(image, mouseMask);
    else
        delete mouseMask;
    const bool repeat = Containers::IsAttributeTrue(attributes, "repeat");
    if (repeat)
        drawer.SetRenderMode(Graphics::kRenderTiled);
    // Tested after repeat, so stretch wins when both are true; the repeat flag is nevertheless
    // still passed to AttachLightWidget.
    if (Containers::IsAttributeTrue(attributes, "stretch"))
        drawer.SetRenderMode(Graphics::kRenderStretched);
    // The size is taken from the image first, so that the size attributes are applied on top of
    // it.
    drawer.FitToImage();
    ApplyScaledSize(drawer, attributes);
    return AttachLightWidget(widget, attributes, false, repeat, true, true, true);
}

// Nothing is drawn yet; the widget is built in OnSvgEnd, once the content is complete.
bool CSkinUIElementsHandler::OnSvgStart(const IConstNamedAttributes& attributes)
{
    // The attributes are copied because they are needed again at the end tag, after this call has
    // returned. The parser gets a pointer to the copy, so the member must stay alive until the
    // recording ends.
    m_svgAttributes = std::make_unique<Containers::CNamedAttributes>(attributes);
    m_parser->BeginRecordedContent(m_svgAttributes.get());
    return true;
}

// Every early return comes before BeginElementStyle and before the drawer is created, so a failure
// leaves no style open and nothing to free by hand.
bool CSkinUIElementsHandler::OnSvgEnd()
{
    const IConstNamedAttributes* recordedAttributes = nullptr;
    std::unique_ptr<IParsedTemplate> content(m_parser->EndRecordedContent(recordedAttributes));
    // Moving the copy into a local empties the member for the next svg element and frees the copy
    // on every way out.
    std::unique_ptr<Containers::CNamedAttributes> kept = std::move(m_svgAttributes);
    if (!content || !kept)
        return false;
    const IConstNamedAttributes& attributes = *kept;
    CSkinParserToXmlString writer(m_log);
    // The recorded content is SVG markup, whose tags are not skin elements, so unknown names are
    // expected here.
    writer.SetReportUnknownElements(false);
    std::unique_ptr<IParsedTemplateInstance> instance(content->NewInstance(attributes, &writer));
    if (!instance || !instance->Continue())
        return false;
    // This pointer refers to the writer's text, so the writer must outlive the SetSource call
    // below.
    const char* inner = writer.GetText().GetString();
    // The same limit as in SetInnerSVG, but here it is logged and fails the element instead of
    // being ignored.
    if (inner != nullptr && std::strlen(inner) > kMaxInnerSVGBytes) {
        Log(0, "svg: the inline markup is larger than 1 MiB");
        return false;
    }

    // Width and height are removed from the root given to the drawer, because ApplyScaledSize
    // reads them from the untouched attributes as the size of the widget. The other attributes
    // stay on the root.
    Containers::CNamedAttributes rootAttributes(attributes);
    rootAttributes.RemoveValue("width");
    rootAttributes.RemoveValue("height");
    (void)BeginElementStyle(attributes, false);
    const double scale = GetPixelScaleFactor();
    auto* drawer = new Graphics::CSVGSourceGraphics();
    drawer->SetSource(inner, rootAttributes);
    drawer->SetScale(scale);
    drawer->FitToContent();
    // Without its own currentcolor the drawing takes the text colour, which is read after the
    // element style has begun.
    drawer->SetCurrentColor(Containers::GetAttributeColor(attributes, "currentcolor", GetTextColor()));
    auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(drawer, 1);
    const double margin = ReadMargin(attributes, "margin", 0.0, scale);
    drawer->SetHorizontalMargin(ReadMargin(attributes, "h_margin", margin, scale));
    drawer->SetVerticalMargin(ReadMargin(attributes, "v_margin", margin, scale));
    ApplyScaledSize(*drawer, attributes);
    bool result = AttachLightWidget(widget, attributes, false, false, true, true, true);
    // The end tag has already been reached, so the frames and the style opened in this call are
    // closed here as well.
    PopFrames();
    EndElementStyle();
    // Done last, so that the published markup starts from the loaded source. The call stands
    // before "&& result" so that a failed attachment doesn't skip it.
    result = ExposeInlineSVG(*m_modelFactory, attributes, *drawer) && result;
    return result;
}

} // namespace Vesk::AppEngine
