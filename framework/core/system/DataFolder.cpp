#include "framework/core/system/DataFolder.h"

#include "framework/core/system/Paths.h"

namespace Vesk::System {

namespace {

// The folder that holds a bundle's executable code on this platform, under "Contents".
constexpr const char* kBundleCodeFolder = "x86_64-linux";

} // namespace

bool IsBundleCodeFolder(const Core::CCharString& folder)
{
    Core::CCharString copy(folder);
    NormalizePath(copy);
    const Core::CCharString last = GetFileNamePart(copy.GetString());
    ToParentPath(copy);
    const Core::CCharString above = GetFileNamePart(copy.GetString());
    return last.EqualsText(kBundleCodeFolder) && above.EqualsText("Contents");
}

Core::CCharString GetDataFolderOf(const char* executablePath)
{
    Core::CCharString folder(executablePath);
    NormalizePath(folder);
    const Core::CCharString name = GetFileNameWithoutExtension(folder.GetString());
    ToParentPath(folder);
    if (IsBundleCodeFolder(folder)) {
        ToParentPath(folder);
        AppendPathComponent(folder, "Resources");
    }
    Core::CCharString dataName(name);
    dataName.Append(" data");
    AppendPathComponent(folder, dataName.GetString());
    return folder;
}

} // namespace Vesk::System
