#include "framework/appengine/model/GetTypedObject.h"

#include <string>

namespace Vesk::AppEngine {

void ReportTypedLookupFailure(const IConstAppObjectsDictionary& dictionary, const char* identifier, bool found, const char* word)
{
    ReportLookupFailure(dictionary.GetMessageLog(), identifier, found, word);
}

void ReportLookupFailure(Core::IMessageLog* log, const char* identifier, bool found, const char* word)
{
    if (log == nullptr)
        return;
    std::string text = identifier != nullptr ? identifier : "";
    if (found)
        text.append(": Unknown ").append(word).append(" identifier (wrong object type).");
    else
        text.append(": Unknown identifier (object does not exist).");
    log->Log(0, text.c_str(), 0);
}

} // namespace Vesk::AppEngine
