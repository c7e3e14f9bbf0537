// The two container elements that draw something themselves: WIDGET (a plain light widget with an
// optional background colour, whose colour channels may be published) and IMAGE_GROUP_BOX (a light
// widget framed by nine part images). Both become the parent of the elements written inside them
// and close with the default end handler.

#include <memory>
#include <string>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/FontColorExposure.h"
#include "framework/appengine/widgets/CGUIImageGroupBox.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/graphics/C2DEmptyGraphics.h"
#include "framework/graphics/CColorDrawer.h"
#include "framework/graphics/ISharedImageResource.h"
#include "framework/gui/light/CGraphicsLightWidget.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

// The order is row by row from the top left and must match the part numbers of
// CImageGroupBoxGraphics, since the loop below uses one index for both. The table needs at least
// kPartCount entries.
constexpr const char* kGroupBoxParts[] = {"_top_left", "_top",         "_top_right", "_left",        "_center",
                                          "_right",    "_bottom_left", "_bottom",    "_bottom_right"};

} // namespace

// Picks the drawer first, then wraps it in the widget, sizes it and attaches it. A failure is
// carried in the result and does not stop the widget from being attached.
bool CSkinUIElementsHandler::OnWidgetStart(const IConstNamedAttributes& attributes)
{
    bool result = BeginElementStyle(attributes, false);
    Graphics::I2DGraphics* graphics = nullptr;
    const char* color = attributes.GetValue("background_color");
    // Without a colour the widget still needs a graphics object to carry its size, so it gets an
    // empty one. There is then no colour to publish.
    if (color == nullptr || *color == '\0') {
        graphics = new Graphics::C2DEmptyGraphics(true, true);
    } else {
        auto* drawer =
            new Graphics::CColorDrawer(Containers::GetAttributeColor(attributes, "background_color", Core::CColor()), true);
        result = ExposeColorProperties(*m_modelFactory, "background_color", attributes, *drawer,
                                       &Graphics::CColorDrawer::GetColor, &Graphics::CColorDrawer::SetColor) &&
                 result;
        graphics = drawer;
    }
    auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(graphics, 1);
    ApplyScaledSize(widget->GetGraphics(), attributes);
    // Kept in its own variable so that the attach call runs even when the result is already false;
    // otherwise && would skip it.
    const bool attached = AttachLightWidget(widget, attributes, false, true, true, true, true);
    return attached && result;
}

// Each part is optional: one whose image does not load is left unset in the drawer, and the box is
// attached regardless.
bool CSkinUIElementsHandler::OnImageGroupBoxStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* box = new DataModel::GUIWidgets::CGUIImageGroupBox();
    DataModel::GUIWidgets::CImageGroupBoxGraphics& drawer = box->GetGraphics();
    const SPictureChoices choices = ReadPictureChoices(attributes);
    for (int part = 0; part < DataModel::GUIWidgets::CImageGroupBoxGraphics::kPartCount; ++part) {
        // Both pointers start as null for each part, so nothing from the previous part can be set
        // twice.
        Graphics::ISharedImageResource* image = nullptr;
        Graphics::ISharedImageResource* mouseMask = nullptr;
        LoadImageAndMasks(attributes, {"image", kGroupBoxParts[part]}, choices, image, mouseMask);
        // The drawer takes the mask together with its image. A mask without an image goes to no
        // part, so it is deleted here; deleting null does nothing.
        if (image != nullptr)
            drawer.SetPartImage(part, image, mouseMask);
        else
            delete mouseMask;
    }
    // Without the attribute the drawer keeps the mode it was built with.
    if (Containers::IsAttributeTrue(attributes, "stretch"))
        drawer.SetDrawMode(2);
    ApplyScaledSize(drawer, attributes);
    return AttachLightWidget(box, attributes, false, true, true, true, true);
}

} // namespace Vesk::AppEngine
