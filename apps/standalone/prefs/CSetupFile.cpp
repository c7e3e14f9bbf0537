/*
 * Carries the engine's settings between memory and the set-up file. Load has the engine validate
 * the whole document before it reads any of it, and renames a file that fails. NoteStartSettings
 * then keeps a text snapshot of the running settings, which Save compares with the current text,
 * so it belongs after Load and before the first Save.
 */
#include "apps/standalone/prefs/CSetupFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/core/system/CReplacingFile.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;

bool CSetupFile::Load()
{
    // What an earlier Load found is dropped first, so GetProblem and the snapshot speak of this
    // read alone. The once-per-run failure flag stays.
    m_problem.clear();
    m_setAside = false;
    m_untouchedText.clear();
    System::CReplacingFile::RemoveLeftovers(m_path.c_str());
    struct stat info {};
    if (::stat(m_path.c_str(), &info) != 0)
        return false;
    Serialization::CXmlDataObject document("Config");
    std::string reason;
    if (!document.LoadFromFile(m_path.c_str()))
        reason = "it holds no XML document of settings";
    else if (CAudioMIDIEngine::ValidateSetup(document, reason))
        return m_engine.ReadSetup(document);
    else
        reason += ", outside what Audio/MIDI Preferences offer";
    SetAside(reason);
    return false;
}

void CSetupFile::SetAside(const std::string& reason)
{
    const std::string aside = m_path + kUnreadableSuffix;
    m_setAside = true;
    m_problem = "The audio/MIDI set-up file \"" + m_path + "\" could not be read: " + reason + ". ";
    // The rename stays within one folder and replaces an older ".bad" file.
    if (std::rename(m_path.c_str(), aside.c_str()) == 0)
        m_problem += "It is kept as \"" + aside + "\"; a new one is written once you change a setting.";
    else
        m_problem += std::string("It could not be set aside (") + std::strerror(errno) + ") and is left as it is.";
}

void CSetupFile::NoteStartSettings()
{
    bool written = false;
    // Without a set-aside file the snapshot stays empty, and Save then writes even unchanged start
    // settings.
    if (m_setAside)
        m_untouchedText = SettingsText(written);
}

std::string CSetupFile::SettingsText(bool& written) const
{
    Serialization::CXmlDataObject document("Config");
    written = m_engine.WriteSetup(document);
    char* text = nullptr;
    std::string result;
    // The text comes back as an array this method must free. When printing fails, written stays
    // true and the result is empty, which lets Save tell that case from an engine that gave
    // nothing.
    if (written && document.SaveToText(text) && text != nullptr)
        result = text;
    delete[] text;
    return result;
}

bool CSetupFile::Save()
{
    bool given = false;
    const std::string text = SettingsText(given);
    if (!given) {
        std::fprintf(stderr, "Audio/MIDI set-up: the engine gave no settings; %s is left as it was\n", m_path.c_str());
        return false;
    }
    // After an unreadable file: the start settings are nobody's choice.
    if (!m_untouchedText.empty() && text == m_untouchedText)
        return true;
    if (text.empty() || !System::WriteFileReplacing(m_path.c_str(), text)) {
        ReportWriteFailure(text.empty() ? "the document could not be printed" : std::strerror(errno));
        return false;
    }
    // From here on the start settings count as a choice too: a user who changes a setting, saves
    // and changes it back gets that written.
    m_untouchedText.clear();
    return true;
}

void CSetupFile::ReportWriteFailure(const std::string& reason)
{
    std::fprintf(stderr, "Audio/MIDI set-up: cannot write %s: %s\n", m_path.c_str(), reason.c_str());
    // The flag is set only when a reporter is there to hear it, so a failure before
    // SetProblemReporter does not use up the one message.
    if (m_failureReported || !m_reporter)
        return;
    m_failureReported = true;
    m_reporter("Your audio/MIDI settings could not be saved to \"" + m_path + "\": " + reason +
               ". Changes made in Audio/MIDI Preferences are lost when the program ends.");
}

} // namespace VeskExt::StandAlonePlugin
