#pragma once
// The fourteen user-interface actions that skins create by name (dialogs, message boxes, opening
// URLs and folders, removing folders, loading, saving, copying and pasting objects), in their
// fixed order. The skin UI elements handler registers them with its model factory. Main thread.

namespace Vesk::AppEngine {

class CSkinModelFactory;

// The names, in registration order.
inline constexpr const char* kGUIActionNames[] = {"DisplayColorDialog",
                                                  "DisplayFileOpenDialog",
                                                  "DisplayFileSaveDialog",
                                                  "DisplayFolderSelectDialog",
                                                  "DisplayMessageBox",
                                                  "OpenUrl",
                                                  "OpenDirectory",
                                                  "RemoveDirectory",
                                                  "DisplayObjectLoadDialog",
                                                  "DisplayObjectSaveDialog",
                                                  "CopyObject",
                                                  "PasteObject",
                                                  "LoadObject",
                                                  "SaveObject"};

// Registers one new factory of each with the model factory's built-in actions, owned by it, in
// the order of kGUIActionNames. A name already registered keeps its first factory.
void RegisterGUIActionFactories(CSkinModelFactory& factory);

} // namespace Vesk::AppEngine
