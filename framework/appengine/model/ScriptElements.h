#pragma once
// The MODEL elements SCRIPT (script code for the skin's script engine), SCRIPT_OBJECT_CLASS (the
// script class of one object's proxy) and WORKER_MODEL (a second model, loaded from its own file,
// that runs on a thread of its own and shares objects with the skin model). Each handler runs in
// the parse pass of the skin model factory, on the thread that drives its parser; it returns false
// when the element failed (the parse goes on).

namespace Vesk::AppEngine {

class CModelElementTable;

// Adds the parse-pass handlers of these elements to the factory's element table.
void AddScriptElements(CModelElementTable& table);

} // namespace Vesk::AppEngine
