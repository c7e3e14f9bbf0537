#pragma once
// The checks both formats' foreign-host tests make on an open editor: it draws its controls, a
// click and a key on a control change that control's parameter as the format reports it, and it
// follows the host's window when the host resizes it.
#include <functional>

#include "tests/plugins/foreignhost/CForeignHostWindow.h"

namespace Vesk::TestSupport::ForeignHost {

// The product's skin.
constexpr int kSkinWidth = 1342;
constexpr int kSkinHeight = 700;
// The parameter of the first input strip's mute button.
constexpr const char* kMuteParamName = "IN1 Mute";

using ServeFunction = std::function<void()>;
// A parameter's value as the format reports it, by its index.
using ParamReader = std::function<double(int index)>;

// Serves until the editor's picture shows more than the background (its controls), then writes
// the picture under that name.
void ExpectDrawn(CForeignHostWindow& window, int width, int height, const ServeFunction& serve, const char* pictureName);
// Clicks the first input strip's mute button, then presses Return on it: each changes the mute
// parameter (its index as the format numbers it).
void ExpectClickAndKeyChangeAParameter(CForeignHostWindow& window, const ServeFunction& serve, int muteIndex,
                                       const ParamReader& value);
// The host makes its window larger and back: the editor's window follows both times.
void ExpectChildFollowsTheHost(CForeignHostWindow& window, ::Window child, int width, int height, const ServeFunction& serve);

} // namespace Vesk::TestSupport::ForeignHost
