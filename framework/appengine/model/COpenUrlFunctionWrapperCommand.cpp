/*
 * Checks the text of the connected string and either passes it to the opener or logs a refusal.
 * The string is read anew on each run, so a change made after connecting takes effect.
 */
#include "framework/appengine/model/COpenUrlFunctionWrapperCommand.h"

#include <cstdio>
#include <string>

namespace Vesk::AppEngine {

COpenUrlFunctionWrapperCommand::COpenUrlFunctionWrapperCommand() : COpenUrlFunctionWrapperCommand(nullptr, nullptr) {}

COpenUrlFunctionWrapperCommand::COpenUrlFunctionWrapperCommand(Platform::UrlOpener::IUrlOpener* opener,
                                                               const IConstAppObjectsDictionary* logSource)
    : m_opener(opener != nullptr ? opener : &Platform::UrlOpener::GetSystemUrlOpener()), m_logSource(logSource)
{
}

bool COpenUrlFunctionWrapperCommand::Open()
{
    if (m_string == nullptr)
        return false;
    const char* text = m_string->GetValue();
    // The check comes before the opener is touched: for a file URL the refusal is logged, false is
    // returned and OpenUrl is not called.
    if (!Platform::UrlOpener::IsOpenableUrl(text)) {
        LogRefusal(text);
        return false;
    }
    return m_opener->OpenUrl(text);
}

void COpenUrlFunctionWrapperCommand::LogRefusal(const char* text) const
{
    const std::string message =
        std::string("OpenUrl: '") + (text != nullptr ? text : "") + "' refused (only http, https and mailto URLs are opened)";
    // The log is looked up at each refusal, so one that the dictionary gains later is used from
    // then on.
    Core::IMessageLog* log = m_logSource != nullptr ? m_logSource->GetMessageLog() : nullptr;
    if (log != nullptr)
        log->Log(0, message.c_str(), 0);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

} // namespace Vesk::AppEngine
