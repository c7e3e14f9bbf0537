#pragma once
// The model actions that every skin model factory offers by name ("ScanDirectory", "Sequence",
// the analysis and URL-loading actions), registered in their fixed order. Main thread.

namespace Vesk::AppEngine {

class CSkinModelFactory;

// Registers one new factory of each model action with the model factory's built-in actions,
// owned by it, in the fixed order of the names.
void RegisterModelActionFactories(CSkinModelFactory& factory);

} // namespace Vesk::AppEngine
