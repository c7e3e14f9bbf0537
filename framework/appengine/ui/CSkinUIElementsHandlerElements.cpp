// The two container elements that draw something themselves: WIDGET (a plain light widget with an
// optional background colour, whose colour channels may be published) and IMAGE_GROUP_BOX (a light
// widget framed by nine part images). Both become the parent of the elements written inside them
// and close with the default end handler.

#include <memory>
#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/WidgetPropertyExposure.h"
#include "framework/appengine/widgets/CGUIImageGroupBox.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/datamodel/TCaptureValueSubStructWrapper.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/graphics/C2DEmptyGraphics.h"
#include "framework/graphics/CColorDrawer.h"
#include "framework/graphics/ISharedImageResource.h"
#include "framework/gui/light/CGraphicsLightWidget.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

// The background drawer of WIDGET, read and written as a whole colour by the channel exposures.
class CBackgroundColorDrawer : public Graphics::CColorDrawer {
public:
    explicit CBackgroundColorDrawer(const Core::CColor& color) : CColorDrawer(color, true) {}
    Core::CColor GetColorValue() const { return GetColor(); }
    void SetColorValue(const Core::CColor& color) { SetColor(color); }
};

// "<name>.r", "<name>.g" and "<name>.b" over the drawer's colour, each when requested: 0..1, the
// channel ÷ 255 as default, "%.2f"; a written value × 255 is clamped to 0..255 and rounded.
bool ExposeBackgroundColor(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, CBackgroundColorDrawer& drawer)
{
    using namespace DataModel::Objects;
    using CChannel = DataModel::TCaptureValueSubStructWrapper<CBackgroundColorDrawer, IConstParamInfo, CParamInfo, Core::CColor,
                                                              double, double>;
    struct SChannel {
        const char* name;
        double (Core::CColor::*getter)() const;
        void (Core::CColor::*setter)(double);
    };
    static constexpr SChannel kChannels[] = {
        {"r", &Core::CColor::GetR, &Core::CColor::SetR},
        {"g", &Core::CColor::GetG, &Core::CColor::SetG},
        {"b", &Core::CColor::GetB, &Core::CColor::SetB},
    };
    bool result = true;
    for (const SChannel& channel : kChannels) {
        const std::string property = std::string("background_color.") + channel.name;
        const std::string name = RequestedPropertyName(factory, attributes, property.c_str());
        if (name.empty())
            continue;
        auto wrapper =
            std::make_unique<CChannel>(&drawer, &CBackgroundColorDrawer::GetColorValue, &CBackgroundColorDrawer::SetColorValue,
                                       channel.getter, channel.setter, nullptr, nullptr);
        const double current = (drawer.GetColor().*channel.getter)();
        const SExposedParamInfo info{kParamContinuous, 0.0, 1.0, new CParamValueToText("%.2f"), channel.name};
        result =
            RegisterExposedParam(factory, attributes, std::move(wrapper), name, property.c_str(), info, current, true) && result;
    }
    return result;
}

constexpr const char* kGroupBoxParts[] = {"_top_left", "_top",         "_top_right", "_left",        "_center",
                                          "_right",    "_bottom_left", "_bottom",    "_bottom_right"};

} // namespace

bool CSkinUIElementsHandler::OnWidgetStart(const IConstNamedAttributes& attributes)
{
    bool result = BeginElementStyle(attributes, false);
    Graphics::I2DGraphics* graphics = nullptr;
    const char* color = attributes.GetValue("background_color");
    if (color == nullptr || *color == '\0') {
        graphics = new Graphics::C2DEmptyGraphics(true, true);
    } else {
        auto* drawer = new CBackgroundColorDrawer(Containers::GetAttributeColor(attributes, "background_color", Core::CColor()));
        result = ExposeBackgroundColor(*m_modelFactory, attributes, *drawer) && result;
        graphics = drawer;
    }
    auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(graphics, 1);
    ApplyScaledSize(widget->GetGraphics(), attributes);
    const bool attached = AttachLightWidget(widget, attributes, false, true, true, true, true);
    return attached && result;
}

bool CSkinUIElementsHandler::OnImageGroupBoxStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* box = new DataModel::GUIWidgets::CGUIImageGroupBox();
    DataModel::GUIWidgets::CImageGroupBoxGraphics& drawer = box->GetGraphics();
    for (int part = 0; part < DataModel::GUIWidgets::CImageGroupBoxGraphics::kPartCount; ++part) {
        Graphics::ISharedImageResource* image = nullptr;
        Graphics::ISharedImageResource* mouseMask = nullptr;
        LoadImageAndMasks(attributes, {"image", kGroupBoxParts[part]}, image, mouseMask);
        if (image != nullptr)
            drawer.SetPartImage(part, image, mouseMask);
        else
            delete mouseMask;
    }
    if (Containers::IsAttributeTrue(attributes, "stretch"))
        drawer.SetDrawMode(2);
    ApplyScaledSize(drawer, attributes);
    return AttachLightWidget(box, attributes, false, true, true, true, true);
}

} // namespace Vesk::AppEngine
