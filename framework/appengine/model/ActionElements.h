#pragma once
// The action, trigger and timer elements of the MODEL vocabulary: ACTION (script actions and
// actions of registered custom types), FUNCTION_INVOKE_ACTION (opening a URL), ACTION_TRIGGER (an
// action or a script run when events fire, optionally under a condition) and TIMER (a periodic
// event). Main thread (the thread that drives the parser).

#include "framework/appengine/model/ModelElementTable.h"

namespace Vesk::AppEngine {

// The parse-pass handlers of the four elements and ACTION's pre-parse handler.
void AddActionElements(CModelElementTable& table);

} // namespace Vesk::AppEngine
