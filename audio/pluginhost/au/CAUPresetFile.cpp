/*
 * Carries a unit's class information between the unit and a property list file. Load reads the
 * file whole, parses it and sets the result on the unit; Save asks the unit for the list, turns it
 * into XML and writes that. Both own the CoreFoundation objects they create or are given, and
 * release them before returning.
 */
#include "audio/pluginhost/au/CAUPresetFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "framework/core/system/CReplacingFile.h"
#include "framework/core/system/StandardFolders.h"
#include "platform/corefoundation/CFPropertyList.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;
namespace CF = Platform::CF;

namespace {

struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CFileCloser>;

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadFile(const char* path, std::vector<uint8_t>& bytes)
{
    File file(std::fopen(path, "rb"));
    if (!file)
        return false;
    uint8_t chunk[4096];
    size_t got = 0;
    // The limit is tested after each chunk, so at most 4096 bytes more than allowed are ever held.
    // A file of exactly 16777216 bytes passes and one byte more is refused.
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > CAUPresetFile::kMaxFileBytes)
            return false;
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    return !std::ferror(file.get());
}

} // namespace

CAUPresetFile::CAUPresetFile(AU::AudioUnit unit) : m_unit(unit)
{
    char* library = nullptr;
    System::GetUserLibraryFolder(&library);
    std::string audio = library ? std::string(library) + "/Audio" : std::string("Audio");
    // The folder text is an array owned by the caller, freed once it has been copied.
    delete[] library;
    std::string presets = audio + "/Presets";
    // Checked once, here: a Presets folder made later does not change the default of this object.
    m_defaultFolder = IsFolder(presets) ? presets : audio;
}

bool CAUPresetFile::Load(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!m_unit || !path || !ReadFile(path, bytes))
        return false;
    CF::CFTypeRef list = CF::PropertyListCreateWithData(bytes.data(), bytes.size());
    if (!list)
        return false;
    // The property's value is the reference itself, hence the address and size of the pointer.
    bool ok = AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_ClassInfo, AU::kAudioUnitScope_Global, 0, &list,
                                       sizeof list) == AU::noErr;
    CF::Release(list);
    return ok;
}

bool CAUPresetFile::Save(const char* path)
{
    if (!m_unit || !path)
        return false;
    CF::CFTypeRef list = nullptr;
    uint32_t size = sizeof list;
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_ClassInfo, AU::kAudioUnitScope_Global, 0, &list, &size) !=
            AU::noErr ||
        !list)
        return false;
    CF::CFDataRef data = CF::PropertyListCreateData(list, CF::kCFPropertyListXMLFormat_v1_0);
    CF::Release(list);
    if (!data)
        return false;
    const auto& bytes = data->GetBytes();
    const bool ok = System::WriteFileReplacing(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Must follow the write, which still reads the bytes of this object.
    CF::Release(data);
    return ok;
}

} // namespace Vesk::Audio::AUHost
