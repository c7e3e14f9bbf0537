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

} // namespace Vesk::AppEngine
