#pragma once
// The skins a plug-in offers: the documents of the factory and user skins folders. A skin is a
// regular file whose name ends exactly in ".xml"; a directory never is, whatever its name.
#include <string>

#include "framework/core/containers/Folder.h"

namespace Vesk::Audio::Plugin {

// One skin document: the text shown to the user and the document's full path.
struct SkinFile {
    std::string name;
    std::string path;
};

// The skins of one folder: its subfolders first, then its files, each in scan order. The path
// texts stay in place while the folder lives, so menu commands may point at them.
using CSkinFolder = Containers::Folder<SkinFile>;

// Fills folder (created empty by the caller) from the directory at path and answers how many
// skins it made available, subfolders included. Entries come in stem order (the sorted directory
// walker's mode 1); a skin's name is its file name without the extension, first letter
// upper-cased. With subfolders, each directory is scanned one level deep: one skin in it becomes
// a skin named after the directory, several become a subfolder, none are dropped. A missing or
// unreadable directory gives nothing. Any thread (touches only the file system and folder).
int ScanSkinFolder(const char* path, CSkinFolder& folder, bool withSubfolders);

// The display name of an entry: the last component without the text from its last dot on, its
// first byte upper-cased when a lower-case ASCII letter.
std::string MakeSkinDisplayName(const std::string& fullPath);

} // namespace Vesk::Audio::Plugin
