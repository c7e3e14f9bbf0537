#pragma once
// The checks both formats' foreign-host tests make on an open editor: it draws its controls, a
// click and a key on a control change that control's parameter as the format reports it, and it
// keeps its place and size when the host resizes its window.
#include <functional>

#include "tests/plugins/foreignhost/CForeignHostWindow.h"

namespace Vesk::TestSupport::ForeignHost {

// The product's skin with the mixer's first counts (1 input strip, Self and 1 bus, master and aux):
// the strips of 72 px with 2 px between them inside margins of 6, below the top bar, whose controls
// take five lines at that width.
constexpr int kStripStep = 72 + 2;
constexpr int kSkinWidth = 2 * 6 + 5 * kStripStep - 2;
constexpr int kSkinHeight = 819;
// The mixer's "Inputs" count (1 to 8), as a host sets it, for that many strips.
constexpr const char* kInputsParamName = "Inputs";
constexpr double NormalizedInputs(int strips)
{
    return (strips - 1) / 7.0;
}
// The parameter of the first input strip's mute button.
constexpr const char* kMuteParamName = "IN1 Mute";

using ServeFunction = std::function<void()>;
// A parameter's value as the format reports it, by its index.
using ParamReader = std::function<double(int index)>;

// Serves until the host's window holds one child, the editor's window, and answers it; 0 when it
// never came.
[[nodiscard]] ::Window WaitForTheEditorsWindow(const CForeignHostWindow& window, const ServeFunction& serve);
// Serves until the editor's picture shows more than the background (its controls), then writes
// the picture under that name.
void ExpectDrawn(CForeignHostWindow& window, int width, int height, const ServeFunction& serve, const char* pictureName);
// Clicks the first input strip's mute button, then presses Return on it: each changes the mute
// parameter (its index as the format numbers it).
void ExpectClickAndKeyChangeAParameter(CForeignHostWindow& window, const ServeFunction& serve, int muteIndex,
                                       const ParamReader& value);
// Serves until the editor's picture shows its strips across its right part (no band of the bare
// background there: a column of it only between two strips), then writes the picture.
void ExpectStripsUpToTheRightEdge(CForeignHostWindow& window, int width, int height, const ServeFunction& serve,
                                  const char* pictureName);
// Where a host's window stands on the screen when it is not at the corner, and how often the
// editor is opened in it.
constexpr int kHostX = 290;
constexpr int kHostY = 280;
constexpr int kPlacedOpenings = 5;
// How much the host grows its window each time.
constexpr int kHostGrowth = 40;
// The host makes its window kHostGrowth larger each way: the editor's window stays at the top-left
// corner of the host's at its own size. A click on the mute button after the resize, heard by the
// editor, shows that the editor had the resize to hear first.
void ExpectChildKeepsItsPlaceAndSize(CForeignHostWindow& window, ::Window child, int width, int height,
                                     const ServeFunction& serve, int muteIndex, const ParamReader& value);

} // namespace Vesk::TestSupport::ForeignHost
