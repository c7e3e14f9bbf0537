#pragma once

#include "framework/appengine/model/IAppObjectsDictionary.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/core/TIConnect.h"
#include "framework/core/events/ICommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "platform/urlopener/UrlOpener.h"

namespace Vesk::AppEngine {

// The command of a FUNCTION_INVOKE_ACTION "OpenUrl": opens the text that its string holds when it
// runs. Only http, https and mailto URLs reach the opener; anything else (file URLs, paths,
// folders, other schemes, the empty text) is refused and logged, wherever the text came from (the
// skin, a script, a preset that restored the string).
//
// Model thread.
class COpenUrlFunctionWrapperCommand : public virtual Core::ICommand,
                                       public virtual Core::IDisconnect,
                                       public virtual Core::TIConnect<DataModel::IConstCaptureString> {
public:
    // Opens through the system's opener; refusals go to stderr.
    COpenUrlFunctionWrapperCommand();
    // Opens through the given opener (null: the system's); refusals go to the message log of the
    // dictionary when it has one at that moment, else to stderr. Nothing is owned; the dictionary
    // outlives the command (it is the model's that owns the command).
    COpenUrlFunctionWrapperCommand(Platform::UrlOpener::IUrlOpener* opener, const IConstAppObjectsDictionary* logSource);

    void Execute() override { (void)Open(); }
    // Follows the string (not owned).
    void Connect(DataModel::IConstCaptureString& string) override { m_string = &string; }
    void Disconnect() override { m_string = nullptr; }

    // Opens the current text; false without a string, for a refused text or when the opener failed.
    [[nodiscard]] bool Open();

private:
    void LogRefusal(const char* text) const;

    DataModel::IConstCaptureString* m_string = nullptr;
    Platform::UrlOpener::IUrlOpener* m_opener;
    const IConstAppObjectsDictionary* m_logSource;
};

} // namespace Vesk::AppEngine
