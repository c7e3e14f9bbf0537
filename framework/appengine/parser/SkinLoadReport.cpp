/*
 * Turns the messages gathered during a skin load into a message box or a report file. Both choose
 * their case by the gravest message: errors first, then warnings if these are to be shown,
 * otherwise success, which is itself added to the caller's log. The box text is composed apart
 * from its display, and the file is opened only once its path has been confined to an allowed
 * folder.
 */
#include "framework/appengine/parser/SkinLoadReport.h"

#include "framework/core/coreutilities/CFileMessageLog.h"
#include "framework/core/system/Paths.h"
#include "framework/graphics/SkinPaths.h"
#include "framework/gui/native/MessageBox.h"
#include "platform/foundation/StandardFolders.h"

#include <cstdlib>

namespace Vesk::AppEngine {

namespace {

constexpr int32_t kError = 0;
constexpr int32_t kWarning = 1;
constexpr int32_t kInformation = 2;
constexpr int kMaxListedLines = 100;
// A report file lists at most this many entries: the first ones, a line with the number left out,
// and the last one.
constexpr int kMaxFileEntries = 1000;
constexpr const char* kSuccessText = "Skin loading successful";
constexpr const char* kCutOffLine = "\nToo many messages emitted, stopping now.";

std::string SkinName(const char* skinPath, const char* fallback)
{
    if (skinPath == nullptr || *skinPath == '\0')
        return fallback;
    return System::GetFileNamePart(skinPath).GetString();
}

const char* Prefix(int32_t type)
{
    switch (type) {
    case kError: return "error: ";
    case kWarning: return "warning: ";
    // Any type other than error and warning reads as information.
    default: return "info: ";
    }
}

// Lists the entries that pass the filter, 100 lines at most, then the cut-off line when any entry
// follows the last listed one.
template <class Filter, class Line>
void ListEntries(const CoreUtilities::CMemMessageLog& log, std::string& report, Filter listed, Line line)
{
    int lines = 0;
    const int32_t count = log.CountMessages();
    for (int32_t i = 0; i < count; ++i) {
        if (!listed(log.GetMessageType(i)))
            continue;
        report += "\n- ";
        report += line(log.GetMessageType(i));
        report += log.GetMessageText(i);
        // If all 101 entries pass the filter, the 100th is reached at i = 99 and the cut-off line
        // follows, as 100 < 101; with exactly 100 entries it is not added.
        if (++lines == kMaxListedLines) {
            if (i + 1 < count)
                report += kCutOffLine;
            return;
        }
    }
}

// Compares text, yet by whole folder names: "/a/skin/" holds "/a/skin/x", giving "x", but not
// "/a/skinny/x", where no slash follows the prefix. The folder itself is not inside itself, and an
// empty folder holds nothing. relative is set only on success.
bool IsInside(const std::string& folder, const std::string& path, std::string& relative)
{
    std::string root = folder;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (root.empty() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 || path[root.size()] != '/')
        return false;
    relative = path.substr(root.size() + 1);
    return true;
}

// The report file's path when it lies inside the skin's folder or the user's logs folder.
bool ConfineReportPath(const char* reportPath, const char* skinPath, std::string& out)
{
    const std::string skinFolder =
        skinPath != nullptr && *skinPath != '\0' ? System::GetFolderPart(skinPath).GetString() : std::string();
    Core::CCharString path(reportPath);
    if (path.IsEmpty())
        return false;
    if (path.GetString()[0] != '/') {
        // A relative report path is taken from the skin's folder, so without a skin path it is
        // refused.
        if (skinFolder.empty())
            return false;
        System::MakeAbsolutePath(path, skinFolder.c_str());
    }
    // The test below matches prefixes as text, so it needs the normalized path: a ".." step left
    // in could match the folder and still lead out of it.
    System::NormalizePath(path);
    std::string relative;
    // The skin's folder is tried first. Either folder may be empty when unknown, and IsInside then
    // turns it down. A match by text is not enough: ResolveSkinPath must accept the path too, and
    // it is given out to fill.
    for (const std::string& folder : {skinFolder, GetUserLogsFolder()}) {
        if (IsInside(folder, path.GetString(), relative) && Graphics::ResolveSkinPath(folder, relative, out, nullptr))
            return true;
    }
    return false;
}

// Writes the entries that pass the filter, kMaxFileEntries at most: past that many, the first ones,
// the count of those left out, and the last one (the load's outcome is logged last).
template <class Filter>
void WriteEntries(const CoreUtilities::CMemMessageLog& log, CoreUtilities::CFileMessageLog& file, Filter listed)
{
    const int32_t count = log.CountMessages();
    int total = 0;
    int32_t last = -1;
    // A first pass counts the passing entries and finds the last one, since both must be known
    // before the first is written.
    for (int32_t i = 0; i < count; ++i) {
        if (listed(log.GetMessageType(i))) {
            ++total;
            last = i;
        }
    }
    // One place is kept for the last entry: of 1500 entries 999 are written, 500 are reported as
    // left out, and the last one follows.
    const int leading = total > kMaxFileEntries ? kMaxFileEntries - 1 : total;
    int written = 0;
    for (int32_t i = 0; i < count && written < leading; ++i) {
        if (!listed(log.GetMessageType(i)))
            continue;
        file.Log(log.GetMessageType(i), log.GetMessageText(i), 0);
        ++written;
    }
    // Nothing was left out, so the last entry is already written; with no passing entry at all,
    // last is still -1 and must not be used.
    if (leading == total)
        return;
    file.Log(kInformation, (std::to_string(total - kMaxFileEntries) + " more messages were left out of this report.").c_str(), 0);
    file.Log(log.GetMessageType(last), log.GetMessageText(last), 0);
}

} // namespace

// Only an absolute XDG_STATE_HOME is used; otherwise the folder lies under the home folder's
// .local/state. The result is empty when the home folder is unknown.
std::string GetUserLogsFolder()
{
    std::string state;
    const char* variable = std::getenv("XDG_STATE_HOME");
    if (variable != nullptr && variable[0] == '/') {
        state = variable;
    } else {
        std::string home;
        if (!Platform::Foundation::GetStandardFolder(Platform::Foundation::EStandardFolder::kHome, home))
            return std::string();
        state = home + "/.local/state";
    }
    return state + "/lumbra/logs";
}

SSkinLoadReportBox ComposeSkinLoadReport(CoreUtilities::CMemMessageLog& log, bool showWarnings, bool showInformation,
                                         const char* skinPath)
{
    SSkinLoadReportBox box;
    const std::string name = SkinName(skinPath, "the skin");
    // Errors bring up the box whatever the two flags say; the flags only decide whether warnings
    // and information are listed beside them.
    if (log.CountMessages(kError) > 0) {
        box.informativeText = "There were errors while loading " + name + ":";
        ListEntries(
            log, box.informativeText,
            [&](int32_t type) {
                return type == kError || (type == kWarning && showWarnings) || (type == kInformation && showInformation);
            },
            Prefix);
        box.messageText = "VSML Loading Error";
        box.style = GUI::kMessageBoxError;
        box.shown = true;
    } else if (log.CountMessages(kWarning) > 0 && showWarnings) {
        box.informativeText = "There were warnings while loading " + name + ":";
        ListEntries(
            log, box.informativeText, [&](int32_t type) { return type == kWarning || (type == kInformation && showInformation); },
            Prefix);
        box.messageText = "VSML Warning";
        box.style = GUI::kMessageBoxWarning;
        box.shown = true;
    } else {
        // Reached also when there are warnings that are not to be shown. The success entry is
        // logged before the list is made, so that the list can include it, and it stays in the
        // caller's log even when no box is shown.
        log.Log(kInformation, kSuccessText, 0);
        if (!showInformation)
            return box;
        box.informativeText = "Information logged while loading " + name + ":";
        // Only information is listed here, so the lines need no prefix.
        ListEntries(
            log, box.informativeText, [](int32_t type) { return type == kInformation; }, [](int32_t) { return ""; });
        box.messageText = "VSML Info";
        box.style = GUI::kMessageBoxInfo;
        box.shown = true;
    }
    return box;
}

void ShowSkinLoadReport(CoreUtilities::CMemMessageLog& log, void* ownerWindow, bool showWarnings, bool showInformation,
                        const char* skinPath)
{
    const SSkinLoadReportBox box = ComposeSkinLoadReport(log, showWarnings, showInformation, skinPath);
    if (!box.shown)
        return;
    switch (box.style) {
    case GUI::kMessageBoxError: GUI::ShowErrorMessage(ownerWindow, box.informativeText.c_str(), box.messageText.c_str()); break;
    case GUI::kMessageBoxWarning:
        GUI::ShowWarningMessage(ownerWindow, box.informativeText.c_str(), box.messageText.c_str());
        break;
    default: GUI::ShowInfoMessage(ownerWindow, box.informativeText.c_str(), box.messageText.c_str()); break;
    }
}

// A refused path is reported as a warning in the log itself, and no file is opened. With errors
// present the file takes entries of every type, whatever the flags say, unlike the box.
void WriteSkinLoadReport(CoreUtilities::CMemMessageLog& log, const char* reportPath, bool showWarnings, bool showInformation,
                         const char* skinPath)
{
    std::string path;
    if (!ConfineReportPath(reportPath, skinPath, path)) {
        log.Log(kWarning,
                (std::string("Skin load report not written: '") + (reportPath != nullptr ? reportPath : "") +
                 "' is outside the skin folder and the user's logs folder")
                    .c_str(),
                0);
        return;
    }
    CoreUtilities::CFileMessageLog file(path.c_str());
    if (log.CountMessages(kError) > 0) {
        file.Log(kError, ("There were errors while loading " + SkinName(skinPath, "the VSML file") + ":").c_str(), 0);
        WriteEntries(log, file, [](int32_t) { return true; });
    } else if (log.CountMessages(kWarning) > 0 && showWarnings) {
        file.Log(kWarning, ("There were warnings while loading " + SkinName(skinPath, "the skin") + ":").c_str(), 0);
        // No errors exist in this case, so warnings and information are both written, without
        // regard to showInformation.
        WriteEntries(log, file, [](int32_t type) { return type != kError; });
    } else {
        log.Log(kInformation, kSuccessText, 0);
        if (!showInformation)
            return;
        WriteEntries(log, file, [](int32_t type) { return type == kInformation; });
    }
}

} // namespace Vesk::AppEngine
