#pragma once
// What a skin's SKIN root declared about itself and how its load is reported; kept by the widget
// that hosts the skin. Main thread.
#include <string>

namespace Vesk::AppEngine {

struct SSkinSettings {
    std::string author;
    std::string name;
    std::string comment;
    std::string languageVersion;
    std::string engineVersion;
    bool showWarnings = true;
    bool showInfo = false;
    bool showMessages = true;
    // Empty: no report file.
    std::string logFilePath;
};

// Whether the load's report may show the text of an information message: the box lists them only
// when asked to, a report file lists every entry after errors or shown warnings.
inline bool ReportsInformation(const SSkinSettings& settings)
{
    return (settings.showMessages && settings.showInfo) || !settings.logFilePath.empty();
}

} // namespace Vesk::AppEngine
