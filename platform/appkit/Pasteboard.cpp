/*
 * Keeps typed byte blobs in declaration order, and converts legacy type names to and from dynamic
 * identifiers. A type has to be declared through AddType or SetDataProvider before SetData accepts
 * bytes for it. With a provider, GetData calls out to have the bytes written into this same
 * object, so it drops the lock for that call. The mutex is not recursive, which decides where it
 * is taken and released.
 */
#include "platform/appkit/Pasteboard.h"

#include <cstring>

namespace Vesk::Platform::AppKit {

namespace {
constexpr char kDynamicPrefix[] = "dyn.a";
}

CPasteboard* CPasteboard::General()
{
    static auto* general = [] {
        auto* board = new CPasteboard;
        board->RetainRef(); // one reference of its own, so no Release ever frees it
        return board;
    }();
    return general;
}

long CPasteboard::ClearContents()
{
    std::lock_guard<std::mutex> guard(fLock);
    fItems.clear();
    fProvider = nullptr;
    fPending.clear();
    return ++fChangeCount;
}

bool CPasteboard::AddType(const std::string& type)
{
    std::lock_guard<std::mutex> guard(fLock);
    for (const auto& item : fItems)
        if (item.first == type)
            return true;
    fItems.emplace_back(type, std::vector<uint8_t>());
    ++fChangeCount;
    return true;
}

// Leaves the change count alone, so data filled in during a read does not look like new contents.
// Null bytes store empty data whatever the length.
bool CPasteboard::SetData(const std::string& type, const void* bytes, size_t length)
{
    std::lock_guard<std::mutex> guard(fLock);
    for (auto& item : fItems) {
        if (item.first != type)
            continue;
        const auto* begin = static_cast<const uint8_t*>(bytes);
        item.second.assign(begin, begin + (begin ? length : 0));
        return true;
    }
    return false;
}

bool CPasteboard::HasType(const std::string& type) const
{
    std::lock_guard<std::mutex> guard(fLock);
    for (const auto& item : fItems)
        if (item.first == type)
            return true;
    return false;
}

void CPasteboard::SetDataProvider(IPasteboardDataProvider* provider, const std::vector<std::string>& types)
{
    // AddType takes the lock itself, so this loop has to run before the guard below.
    for (const auto& type : types)
        (void)AddType(type);
    std::lock_guard<std::mutex> guard(fLock);
    fProvider = provider;
    fPending.clear();
    if (provider)
        fPending = types;
}

bool CPasteboard::GetData(const std::string& type, std::vector<uint8_t>& bytes) const
{
    std::unique_lock<std::mutex> lock(fLock);
    for (auto pending = fPending.begin(); pending != fPending.end(); ++pending) {
        if (*pending != type)
            continue;
        // Taken off the list before the call, so a provider that reads the same type again is not
        // called in an endless loop. The iterator is invalid from here on, hence the break.
        fPending.erase(pending);
        IPasteboardDataProvider* provider = fProvider;
        lock.unlock();
        // Reading fills the data in: the pasteboard's contents do not change in meaning.
        if (provider)
            provider->ProvidePasteboardData(const_cast<CPasteboard&>(*this), type);
        lock.lock();
        break;
    }
    // Searched only after the provider ran, because fItems may have changed while the lock was
    // free.
    for (const auto& item : fItems) {
        if (item.first == type) {
            bytes = item.second;
            return true;
        }
    }
    return false;
}

std::vector<std::string> CPasteboard::GetTypes() const
{
    std::lock_guard<std::mutex> guard(fLock);
    std::vector<std::string> types;
    types.reserve(fItems.size());
    for (const auto& item : fItems)
        types.push_back(item.first);
    return types;
}

long CPasteboard::GetChangeCount() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fChangeCount;
}

std::string CreateDynamicTypeForPboardType(const char* name)
{
    static const char kHex[] = "0123456789abcdef";
    std::string type = kDynamicPrefix;
    for (const char* p = name ? name : ""; *p; ++p) {
        // Unsigned, so byte 0xE9 gives the indexes 14 and 9; a signed char could give a negative
        // index.
        auto c = static_cast<unsigned char>(*p);
        type += kHex[c >> 4];
        type += kHex[c & 15];
    }
    return type;
}

bool CopyPboardTypeOfDynamicType(const char* type, std::string& name)
{
    size_t prefix = sizeof(kDynamicPrefix) - 1;
    if (!type || std::strncmp(type, kDynamicPrefix, prefix) != 0)
        return false;
    const char* hex = type + prefix;
    size_t length = std::strlen(hex);
    if (length == 0 || length % 2 != 0)
        return false;
    std::string decoded;
    for (size_t i = 0; i < length; i += 2) {
        auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
        int hi = digit(hex[i]);
        int lo = digit(hex[i + 1]);
        // A 00 pair is refused because no C string can encode one. In "dyn.a4142", 4 and 1 give
        // 65, 4 and 2 give 66, and the name is "AB".
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return false;
        decoded += static_cast<char>(hi * 16 + lo);
    }
    name = std::move(decoded);
    return true;
}

} // namespace Vesk::Platform::AppKit
