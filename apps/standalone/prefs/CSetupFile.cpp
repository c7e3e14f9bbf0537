#include "apps/standalone/prefs/CSetupFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "framework/core/serialization/CXmlDataObject.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;

namespace {

// mkstemp's six characters.
constexpr size_t kTemporaryTail = 6;

std::string TemporaryPattern(const std::string& path)
{
    return path + "." + std::string(kTemporaryTail, 'X');
}

// Writes text to a new file beside path and renames it over path, so that path holds either the
// old or the new text whatever happens meanwhile. The file is 0644.
bool WriteReplacing(const std::string& path, const std::string& text)
{
    std::string temporary = TemporaryPattern(path);
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    bool written = ::fchmod(descriptor, 0644) == 0;
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        done += written ? static_cast<size_t>(count) : 0;
    }
    written = written && ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    const int error = errno;
    (void)::unlink(temporary.c_str());
    errno = error;
    return false;
}

// Whether name is the set-up file's name followed by "." and mkstemp's six letters and digits.
bool IsLeftoverName(const std::string& name)
{
    const std::string head = std::string(CSetupFile::kFileName) + ".";
    if (name.size() != head.size() + kTemporaryTail || name.compare(0, head.size(), head) != 0)
        return false;
    for (size_t i = head.size(); i < name.size(); ++i)
        if (std::isalnum(static_cast<unsigned char>(name[i])) == 0)
            return false;
    return true;
}

} // namespace

bool CSetupFile::Load()
{
    m_problem.clear();
    m_setAside = false;
    m_untouchedText.clear();
    RemoveLeftovers();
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
    if (std::rename(m_path.c_str(), aside.c_str()) == 0)
        m_problem += "It is kept as \"" + aside + "\"; a new one is written once you change a setting.";
    else
        m_problem += std::string("It could not be set aside (") + std::strerror(errno) + ") and is left as it is.";
}

void CSetupFile::RemoveLeftovers() const
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
    for (auto it = std::filesystem::directory_iterator(folder, error); !error && it != std::filesystem::end(it);
         it.increment(error)) {
        // Only our own temporary files: regular files, never what a link points to.
        if (IsLeftoverName(it->path().filename().string()) && it->is_regular_file(error) && !it->is_symlink(error))
            (void)::unlink(it->path().c_str());
    }
}

void CSetupFile::NoteStartSettings()
{
    bool written = false;
    if (m_setAside)
        m_untouchedText = SettingsText(written);
}

std::string CSetupFile::SettingsText(bool& written) const
{
    Serialization::CXmlDataObject document("Config");
    written = m_engine.WriteSetup(document);
    char* text = nullptr;
    std::string result;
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
    if (text.empty() || !WriteReplacing(m_path, text)) {
        ReportWriteFailure(text.empty() ? "the document could not be printed" : std::strerror(errno));
        return false;
    }
    m_untouchedText.clear();
    return true;
}

void CSetupFile::ReportWriteFailure(const std::string& reason)
{
    std::fprintf(stderr, "Audio/MIDI set-up: cannot write %s: %s\n", m_path.c_str(), reason.c_str());
    if (m_failureReported || !m_reporter)
        return;
    m_failureReported = true;
    m_reporter("Your audio/MIDI settings could not be saved to \"" + m_path + "\": " + reason +
               ". Changes made in Audio/MIDI Preferences are lost when the program ends.");
}

} // namespace VeskExt::StandAlonePlugin
