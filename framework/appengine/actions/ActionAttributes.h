#pragma once
// What the actions that skins create by name share when they read their ACTION element and
// their model objects: texts (and the texts they keep), ';'-lists, root folders, preferred root indexes and single edits
// of parameters and strings. Main thread.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::GUI::Dialogs {
class CFileDialog;
}

namespace Vesk::AppEngine::ActionAttributes {

// The attribute's text; the empty text when it is absent.
[[nodiscard]] std::string ReadText(const Containers::IConstNamedAttributes& attributes, const char* name);
// Texts of its element that an action keeps past the element (whose attributes are gone by the time
// the action connects or runs), copied one after the other into one heap block, which copies of the
// returned pointer share (null when there is nothing to copy): kept[i] points at the copy of
// texts[i] when it is not empty, at a static "" when it is empty, and stays as it is when it is null.
[[nodiscard]] std::shared_ptr<const char[]> KeepTexts(std::span<const char* const> texts, std::span<const char*> kept);
// The text normalised as a path.
[[nodiscard]] std::string NormalizedPath(const std::string& text);
// The ';'-separated "root_path" attribute, each item normalised, empty items skipped.
void ReadRootPaths(const Containers::IConstNamedAttributes& attributes, System::CRootPathList& roots);
// The same for the attribute's text read before (null or empty: no roots).
void ReadRootPaths(const char* rootPathText, System::CRootPathList& roots);
// The items between the separators, empty ones included ("a;;b" gives three items).
[[nodiscard]] std::vector<std::string> SplitList(std::string_view text, char separator);
// The first item of a file-type list with every "*." removed; "" when that item is "*" or empty
// (such a list lets every file through, so it proposes no extension).
[[nodiscard]] std::string DefaultExtensionOf(const std::string& fileTypes);

// The value truncated towards zero, saturated to the int range (NaN gives -1).
[[nodiscard]] int TruncateToIndex(double value);
// The parameter's value as a root index: -1 without a parameter.
[[nodiscard]] int ReadRootIndex(const DataModel::IConstCaptureParam* param);
// The string's value, or the fallback when the string is null.
[[nodiscard]] std::string ReadString(const DataModel::IConstCaptureString* string, const std::string& fallback);

// One edit gesture: capture, set, release.
void SetInOneEdit(DataModel::ICaptureParam& param, double value);
void SetInOneEdit(DataModel::ICaptureString& string, const char* value);

// Gives the dialog its start folder, created with its parents when missing (nothing for "").
void PrepareDefaultFolder(GUI::Dialogs::CFileDialog& dialog, const std::string& folder);

// Whether the absolute path leads (after every symbolic link of its existing part is resolved)
// to a place strictly below one of the roots, which are resolved the same way. False for a
// relative path, an empty list, a path equal to a root and a path that cannot be resolved.
[[nodiscard]] bool IsInsideRoots(const System::CRootPathList& roots, const std::string& path);

// The one check of every file an action of a skin writes, deletes, loads or opens. A trusted
// skin's action stays below its root folders when it is given them (as it always did), and is
// not confined without; any other skin's action uses a file only where the skin's file rule
// allows that use, whatever its root folders say (they only resolve relative paths), and opens
// only what the platform opener takes as a document (a folder, or a file that is no launcher or
// program). True with the path to use in out.
[[nodiscard]] bool ConfineFile(const Graphics::CSkinFileAccess& access, const System::CRootPathList* trustedRoots,
                               Graphics::ESkinFileUse use, const std::string& path, std::string& out);

} // namespace Vesk::AppEngine::ActionAttributes
