/*
 * Moves the engine's settings between memory and one XML file. The constructor fixes the path,
 * Load parses the file and hands the document to the engine, and Save has the engine fill a
 * document, turns it into text and passes that to ReplaceFile. An empty path makes both Load and
 * Save return false.
 */
#include "apps/standalone/CSetupFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "audio/plugin/paths/DataFolders.h"
#include "framework/core/serialization/CXmlDataObject.h"

namespace VeskExt::StandAlonePlugin {

namespace {

// A name beside the target that no other save of this process uses at the same time.
std::string PartialName(const std::string& path)
{
    // The process id keeps two running programs apart and the counter two saves of one: process
    // 4321 first gets "audio-midi-setup.xml.saving-4321-0", then the same name ending in "-1".
    static std::atomic<unsigned> next{0};
    return path + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(next++);
}

bool WriteAll(int descriptor, const char* text, size_t length)
{
    // One write may take only part: of 1000 bytes with 600 taken, the next pass starts at byte 600
    // with 400 left. An interrupted call is repeated; zero written counts as a failure, so the
    // loop cannot spin.
    while (length > 0) {
        const ssize_t written = ::write(descriptor, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// Writes text into a new file beside path and renames it over path.
bool ReplaceFile(const std::string& path, const char* text)
{
    const std::string partial = PartialName(path);
    const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    bool ok = WriteAll(descriptor, text, std::strlen(text));
    // The data is flushed before the rename gives it the real name. Each call stands left of "&&
    // ok", so the descriptor is closed even after a failed write.
    ok = ::fsync(descriptor) == 0 && ok;
    ok = ::close(descriptor) == 0 && ok;
    if (ok && std::rename(partial.c_str(), path.c_str()) == 0)
        return true;
    std::remove(partial.c_str());
    return false;
}

} // namespace

CSetupFile::CSetupFile(const char* vendor)
{
    const char* folderVendor = vendor != nullptr && *vendor != '\0' ? vendor : Vesk::Audio::Plugin::kDefaultVendor;
    const Vesk::Core::CCharString folder = Vesk::Audio::Plugin::GetUserPreferencesFolder(folderVendor, true);
    if (folder.GetString() != nullptr && *folder.GetString() != '\0')
        m_path = std::string(folder.GetString()) + "/" + kFileName;
}

CSetupFile CSetupFile::AtPath(std::string path)
{
    CSetupFile file;
    file.m_path = std::move(path);
    return file;
}

bool CSetupFile::Load(CAudioMIDIEngine& engine) const
{
    if (m_path.empty())
        return false;
    Vesk::Serialization::CXmlDataObject document(kRootName);
    if (!document.LoadFromFile(m_path.c_str()))
        return false;
    return engine.ReadSetup(document);
}

bool CSetupFile::Save(CAudioMIDIEngine& engine) const
{
    Vesk::Serialization::CXmlDataObject document(kRootName);
    if (!engine.WriteSetup(document))
        return false;
    char* text = nullptr;
    const bool written = !m_path.empty() && document.SaveToText(text) && text != nullptr && ReplaceFile(m_path, text);
    delete[] text;
    if (!written)
        std::fprintf(stderr, "Lumbra: the audio/MIDI set-up could not be written to \"%s\"\n", m_path.c_str());
    return written;
}

} // namespace VeskExt::StandAlonePlugin
