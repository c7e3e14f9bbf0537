/*
 * Turns the attribute texts and model values that actions receive into strings, lists, folders and
 * indexes, and decides whether an action may use a file. The functions keep no state between
 * calls; results go back by value or into the caller's objects. ConfineFile builds on the rest: it
 * takes a path through the skin's file rule, then through IsInsideRoots or the platform opener,
 * depending on trust and use.
 */
#include "framework/appengine/actions/ActionAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "framework/core/core/VeskAssert.h"
#include "framework/core/system/Paths.h"
#include "framework/graphics/SkinPaths.h"
#include "framework/gui/dialogs/CFileDialog.h"
#include "platform/urlopener/UrlOpener.h"

namespace Vesk::AppEngine::ActionAttributes {

std::string ReadText(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr ? value : "";
}

std::shared_ptr<const char[]> KeepTexts(std::span<const char* const> texts, std::span<const char*> kept)
{
    VESK_ASSERT(kept.size() >= texts.size());
    std::size_t bytes = 0;
    // Counts the block's size, terminators included; null and empty texts need no room. The texts
    // "ab", "", null and "c" need 3 + 0 + 0 + 2 = 5 bytes.
    for (const char* text : texts)
        bytes += text != nullptr && *text != '\0' ? std::strlen(text) + 1 : 0;
    // The bytes start uninitialised, which is fine because the copies below fill the block
    // exactly.
    std::shared_ptr<char[]> block = bytes != 0 ? std::make_shared_for_overwrite<char[]>(bytes) : nullptr;
    char* at = block.get();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == nullptr)
            continue;
        if (*texts[i] == '\0') {
            // A literal outlives every block, so this pointer holds even when no block was made.
            kept[i] = "";
            continue;
        }
        const std::size_t length = std::strlen(texts[i]) + 1;
        std::memcpy(at, texts[i], length);
        kept[i] = at;
        at += length;
    }
    // The pointers in kept are valid only while some copy of this pointer lives.
    return block;
}

std::string NormalizedPath(const std::string& text)
{
    return System::NormalizedPathText(text);
}

void ReadRootPaths(const Containers::IConstNamedAttributes& attributes, System::CRootPathList& roots)
{
    ReadRootPaths(attributes.GetValue("root_path"), roots);
}

void ReadRootPaths(const char* rootPathText, System::CRootPathList& roots)
{
    roots.AddFromText(rootPathText, ';');
}

std::vector<std::string> SplitList(std::string_view text, char separator)
{
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), separator)) + 1);
    std::string_view::size_type start = 0;
    for (;;) {
        const std::string_view::size_type end = text.find(separator, start);
        items.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return items;
        // After a trailing separator start equals the text's size, which substr accepts, so "a;"
        // gives "a" and an empty item. Empty text gives one empty item.
        start = end + 1;
    }
}

std::string DefaultExtensionOf(const std::string& fileTypes)
{
    std::string first = fileTypes.substr(0, fileTypes.find(';'));
    // The search restarts at the front after each removal, so a "*." that a removal has just
    // joined together goes too. "*.wav;*.aif" gives "wav", and "*.*" shrinks to "*" and then gives
    // "".
    for (std::string::size_type at = first.find("*."); at != std::string::npos; at = first.find("*."))
        first.erase(at, 2);
    return first == "*" ? std::string() : first;
}

int TruncateToIndex(double value)
{
    // NaN fails both range comparisons below and would reach the cast, where it is undefined, as
    // is a value outside the int range.
    if (std::isnan(value))
        return -1;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int ReadRootIndex(const DataModel::IConstCaptureParam* param)
{
    return param != nullptr ? TruncateToIndex(param->GetValue()) : -1;
}

std::string ReadString(const DataModel::IConstCaptureString* string, const std::string& fallback)
{
    if (string == nullptr)
        return fallback;
    // A string object whose value is null gives "", not the fallback.
    const char* value = string->GetValue();
    return value != nullptr ? value : "";
}

void SetInOneEdit(DataModel::ICaptureParam& param, double value)
{
    param.BeginCapture();
    param.SetValue(value);
    param.EndCapture();
}

void SetInOneEdit(DataModel::ICaptureString& string, const char* value)
{
    string.BeginCapture();
    string.SetValue(value);
    string.EndCapture();
}

void PrepareDefaultFolder(GUI::Dialogs::CFileDialog& dialog, const std::string& folder)
{
    if (folder.empty())
        return;
    // A failed creation is ignored and the dialog is still given the folder.
    if (!System::IsDirectory(folder.c_str()))
        (void)System::CreateDirectories(folder.c_str());
    dialog.SetDefaultFolder(folder.c_str());
}

bool IsInsideRoots(const System::CRootPathList& roots, const std::string& path)
{
    std::vector<std::string> folders;
    folders.reserve(static_cast<std::size_t>(roots.GetCount()));
    // A null root becomes an empty entry, since a std::string must not be built from null.
    for (int index = 0; index < roots.GetCount(); ++index)
        folders.emplace_back(roots.GetRootPath(index) != nullptr ? roots.GetRootPath(index) : "");
    return Graphics::LeadsBelowOneOf(folders, path);
}

bool ConfineFile(const Graphics::CSkinFileAccess& access, const System::CRootPathList* trustedRoots, Graphics::ESkinFileUse use,
                 const std::string& path, std::string& out)
{
    if (!access.Confine(use, path, out))
        return false;
    // The roots are checked against the path that Confine produced, not the one passed in.
    if (access.IsTrusted())
        return trustedRoots == nullptr || IsInsideRoots(*trustedRoots, out);
    // Opening a document must never run code: no launcher, no program, nothing but a file or a
    // folder, handed over as the place its links lead to.
    if (use != Graphics::ESkinFileUse::kOpen)
        return true;
    // The copy keeps the input apart from out, which the call writes.
    const std::string place = out;
    return Platform::UrlOpener::IsOpenableDocument(place.c_str(), out);
}

} // namespace Vesk::AppEngine::ActionAttributes
