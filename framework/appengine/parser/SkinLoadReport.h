#pragma once
// The report of a skin load for its author: the messages the load logged, shown in a modal message
// box (100 entries at most) and/or written to a report file (1,000 entries at most, then a line with
// the number left out). The file is written only inside the skin's folder or the user's logs folder
// (created 0644); another path is refused with a warning in the log. Main thread.
#include "framework/core/coreutilities/CMemMessageLog.h"

#include <string>

namespace Vesk::AppEngine {

// What a report box shows; shown is false when nothing is to be shown.
struct SSkinLoadReportBox {
    bool shown = false;
    int style = 0; // one of the GUI toolkit's kMessageBox... styles
    std::string informativeText;
    std::string messageText;
};

// The box ShowSkinLoadReport shows for the log; without errors or shown warnings it logs
// "Skin loading successful" into the log, as ShowSkinLoadReport does.
SSkinLoadReportBox ComposeSkinLoadReport(CoreUtilities::CMemMessageLog& log, bool showWarnings, bool showInformation,
                                         const char* skinPath);
void ShowSkinLoadReport(CoreUtilities::CMemMessageLog& log, void* ownerWindow, bool showWarnings, bool showInformation,
                        const char* skinPath);
void WriteSkinLoadReport(CoreUtilities::CMemMessageLog& log, const char* reportPath, bool showWarnings, bool showInformation,
                         const char* skinPath);

// $XDG_STATE_HOME (or ~/.local/state) followed by "/lumbra/logs", where report files may go besides
// the skin's folder.
std::string GetUserLogsFolder();

} // namespace Vesk::AppEngine
