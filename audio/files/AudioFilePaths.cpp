/*
 * Decides which file a stored audio path may open. The path is brought to forward slashes, then an
 * absolute one is normalized while a relative one is split into resolved components and appended
 * to the documents folder. Both ways end in the same extension check, and a refusal goes through
 * one reporting function.
 */
#include "audio/files/AudioFilePaths.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/core/IMessageLog.h"
#include "framework/core/system/Paths.h"
#include "framework/core/system/StandardFolders.h"

namespace Vesk::Audio {

namespace {

constexpr const char* kAudioExtensions[] = {".wav", ".flac", ".mp3", ".aiff", ".aif"};

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which bytes of UTF-8 names can be.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void Refuse(Core::IMessageLog* log, const char* path, const char* reason)
{
    const std::string text = std::string("Refused audio file path \"") + path + "\": " + reason;
    if (log != nullptr)
        log->Log(1, text.c_str(), 0);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

std::string StripTrailingSlashes(std::string text)
{
    // The size test keeps a lone "/" as the root folder instead of an empty text.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

bool HasAudioFileExtension(const char* path)
{
    if (path == nullptr)
        return false;
    // Working on the last component keeps a dot in a folder name from counting as the extension.
    const Core::CCharString name = System::GetFileNamePart(path);
    const std::string extension = Lower(System::GetExtension(name.GetString()).GetString());
    // The name must be longer than its extension, so a file called just ".wav" is not accepted.
    for (const char* accepted : kAudioExtensions)
        if (extension == accepted)
            return name.GetLength() > static_cast<int>(extension.size());
    return false;
}

bool ResolveAudioFilePathIn(const char* path, const char* documentsFolder, Core::CCharString& resolved, Core::IMessageLog* log)
{
    // Cleared first, so that each early return leaves the result empty.
    resolved.SetString("");
    if (path == nullptr || *path == '\0')
        return false;
    Core::CCharString text(path);
    System::ToForwardSlashes(text);
    if (System::IsAbsolutePath(text.GetString())) {
        System::NormalizePath(text);
        if (!HasAudioFileExtension(text.GetString())) {
            Refuse(log, path, "not an audio file");
            return false;
        }
        resolved.SetString(text.GetString());
        return true;
    }
    std::vector<std::string> parts;
    if (!System::ResolveRelativeComponents(text.GetString(), parts)) {
        Refuse(log, path, "outside the documents folder");
        return false;
    }
    if (documentsFolder == nullptr || *documentsFolder == '\0') {
        Refuse(log, path, "no documents folder");
        return false;
    }
    std::string full = StripTrailingSlashes(documentsFolder);
    // The separator is added unless the text already ends in one: "/d" with the parts "a" and
    // "b.wav" gives "/d/a/b.wav", and the root "/" with "b.wav" gives "/b.wav".
    for (const std::string& part : parts)
        full += (full.empty() || full.back() != '/' ? "/" : "") + part;
    // Without any parts the full path is the documents folder itself, whose own name could end in
    // an audio extension.
    if (parts.empty() || !HasAudioFileExtension(full.c_str())) {
        Refuse(log, path, "not an audio file");
        return false;
    }
    resolved.SetString(full.c_str());
    return true;
}

bool ResolveAudioFilePath(const char* path, Core::CCharString& resolved, Core::IMessageLog* log)
{
    char* documents = nullptr;
    if (path != nullptr && *path != '\0' && !System::IsAbsolutePath(path))
        System::GetDocumentsFolder(&documents);
    // The folder text is an array owned by this function; the holder frees it on return and
    // accepts the null left by an absolute or empty path.
    std::unique_ptr<char[]> holder(documents);
    return ResolveAudioFilePathIn(path, documents, resolved, log);
}

} // namespace Vesk::Audio
