/*
 * Chooses the form of a property list and leaves the work to that form's reader or writer. Data
 * starting with the eight magic bytes goes to the binary reader, anything else to the XML one.
 */
#include "platform/corefoundation/CFPropertyList.h"

#include <cstring>

namespace Vesk::Platform::CF {

namespace {

constexpr char kBinaryMagic[] = "bplist00";

} // namespace

CFTypeRef PropertyListCreateWithData(const uint8_t* bytes, size_t size, CFPropertyListFormat* format)
{
    if (!bytes || size == 0 || size > kPropertyListMaxBytes)
        return nullptr;
    if (size >= 8 && std::memcmp(bytes, kBinaryMagic, 8) == 0) {
        // Set before reading, so it names the form that was tried even when the result is null.
        if (format)
            *format = kCFPropertyListBinaryFormat_v1_0;
        return BinaryPropertyListRead(bytes, size);
    }
    if (format)
        *format = kCFPropertyListXMLFormat_v1_0;
    return XMLPropertyListRead(bytes, size);
}

CFTypeRef PropertyListCreateWithData(CFDataRef data, CFPropertyListFormat* format)
{
    if (!data)
        return nullptr;
    return PropertyListCreateWithData(data->GetBytes().data(), data->GetBytes().size(), format);
}

CFDataRef PropertyListCreateData(CFTypeRef list, CFPropertyListFormat format)
{
    std::vector<uint8_t> out;
    // Any format value other than the binary one writes XML.
    bool ok = format == kCFPropertyListBinaryFormat_v1_0 ? BinaryPropertyListWrite(list, out) : XMLPropertyListWrite(list, out);
    return ok ? new CFData(std::move(out)) : nullptr;
}

} // namespace Vesk::Platform::CF
