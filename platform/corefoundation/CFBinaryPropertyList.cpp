// The binary form: "bplist00", the objects, a table of their offsets and a
// 32-byte trailer (offset width, reference width, object count, top object,
// table offset), every number big-endian.
#include "platform/corefoundation/CFPropertyList.h"

#include <cstring>

namespace Vesk::Platform::CF {

namespace {

// The objects follow the magic bytes directly, so this is also the lowest offset an object can
// have.
constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;

// The smallest of the widths 1, 2, 4 and 8 that holds value: 255 gives 1, 256 gives 2, 65536 gives
// 4. WriteInteger's width codes rely on getting a power of two.
int BytesFor(uint64_t value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFFu)
        return 4;
    return 8;
}

void PutBE(std::vector<uint8_t>& out, uint64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t GetBE(const uint8_t* p, int width)
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | p[i];
    return value;
}

uint64_t RealBits(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Writing: the objects are numbered depth first (a container before its
// elements, a dictionary's keys before its values) and written in that order.
class CWriter {
public:
    // Numbers the object before descending, so the root is 0. Nothing is shared here: an object
    // reached twice is written twice. Null, an unsupported type or a container at the depth limit
    // fails the whole list, and a container that holds itself ends at that limit too. The pointers
    // are borrowed, so the list must outlive the writer.
    bool Flatten(CFTypeRef object, int depth)
    {
        if (!object)
            return false;
        size_t index = m_objects.size();
        m_objects.push_back(object);
        m_refs.emplace_back();
        if (auto* array = CFCast<CFArray>(object)) {
            // Only containers are refused at the limit; a scalar may still sit one level below the
            // deepest container. CReader applies the same test.
            if (depth >= kPropertyListMaxDepth)
                return false;
            for (long i = 0; i < array->GetCount(); ++i)
                if (!FlattenChild(index, array->GetAt(i), depth))
                    return false;
        } else if (auto* dict = CFCast<CFDictionary>(object)) {
            if (depth >= kPropertyListMaxDepth)
                return false;
            // Two passes put all key references before all value references, the layout in which
            // ReadDictionary finds value i at position count + i.
            for (long i = 0; i < dict->GetCount(); ++i)
                if (!FlattenChild(index, dict->GetKeyAt(i), depth))
                    return false;
            for (long i = 0; i < dict->GetCount(); ++i)
                if (!FlattenChild(index, dict->GetValueAt(i), depth))
                    return false;
        } else if (!CFCast<CFString>(object) && !CFCast<CFNumber>(object) && !CFCast<CFBoolean>(object) &&
                   !CFCast<CFDate>(object) && !CFCast<CFData>(object)) {
            return false;
        }
        return true;
    }

    // Needs a Flatten that succeeded: with no objects, size() - 1 would wrap round.
    void Write(std::vector<uint8_t>& out)
    {
        out.assign({'b', 'p', 'l', 'i', 's', 't', '0', '0'});
        // The highest reference is one less than the number of objects, so 256 objects still fit
        // one byte and 257 need two.
        int refSize = BytesFor(m_objects.size() - 1);
        std::vector<uint64_t> offsets;
        offsets.reserve(m_objects.size());
        for (size_t i = 0; i < m_objects.size(); ++i) {
            offsets.push_back(out.size());
            WriteObject(out, m_objects[i], m_refs[i], refSize);
        }
        uint64_t tableOffset = out.size();
        // The table starts after the last object, so a width that holds its offset holds each
        // object's offset as well.
        int offsetSize = BytesFor(tableOffset);
        for (uint64_t offset : offsets)
            PutBE(out, offset, offsetSize);
        // The trailer adds up to 32 bytes: six zeros, two width bytes and three 8-byte numbers.
        // The top object is 0 because Flatten numbers the root first.
        out.insert(out.end(), 6, 0);
        out.push_back(static_cast<uint8_t>(offsetSize));
        out.push_back(static_cast<uint8_t>(refSize));
        PutBE(out, m_objects.size(), 8);
        PutBE(out, 0, 8);
        PutBE(out, tableOffset, 8);
    }

private:
    bool FlattenChild(size_t parent, CFTypeRef child, int depth)
    {
        // The child's number has to be taken before Flatten, which adds the child's whole subtree
        // to m_objects. m_refs is indexed afresh afterwards because it may have been reallocated.
        size_t index = m_objects.size();
        if (!Flatten(child, depth + 1))
            return false;
        m_refs[parent].push_back(index);
        return true;
    }

    // A count below 15 sits in the low half of the marker; 15 there says that an integer object
    // with the count follows. An array of 3 starts with A3, one of 20 with AF 10 14.
    static void WriteMarker(std::vector<uint8_t>& out, uint8_t kind, uint64_t count)
    {
        if (count < 15) {
            out.push_back(static_cast<uint8_t>(kind | count));
            return;
        }
        out.push_back(static_cast<uint8_t>(kind | 0x0F));
        WriteInteger(out, static_cast<int64_t>(count));
    }

    static void WriteInteger(std::vector<uint8_t>& out, int64_t value)
    {
        // Shorter integers are read back as unsigned, so -1 in one byte would return as 255;
        // negative values therefore take all eight bytes.
        int width = value < 0 ? 8 : BytesFor(static_cast<uint64_t>(value));
        // Indexed by width, gives its power of two. 300 needs two bytes, so it is written as 11 01
        // 2C.
        static constexpr uint8_t kWidthCode[9] = {0, 0, 1, 0, 2, 0, 0, 0, 3};
        out.push_back(static_cast<uint8_t>(0x10 | kWidthCode[width]));
        PutBE(out, static_cast<uint64_t>(value), width);
    }

    // A single unit of 0x80 or more switches the whole string to two bytes per unit. The count in
    // the marker is in units, not bytes.
    static void WriteString(std::vector<uint8_t>& out, const std::u16string& units)
    {
        bool ascii = true;
        for (char16_t unit : units)
            ascii = ascii && unit < 0x80;
        WriteMarker(out, ascii ? 0x50 : 0x60, units.size());
        for (char16_t unit : units)
            PutBE(out, unit, ascii ? 1 : 2);
    }

    static void WriteObject(std::vector<uint8_t>& out, CFTypeRef object, const std::vector<size_t>& refs, int refSize)
    {
        if (auto* b = CFCast<CFBoolean>(object)) {
            out.push_back(b->GetValue() ? 0x09 : 0x08);
        } else if (auto* n = CFCast<CFNumber>(object)) {
            if (n->IsReal()) {
                out.push_back(0x23);
                PutBE(out, RealBits(n->GetReal()), 8);
            } else {
                WriteInteger(out, n->GetInteger());
            }
        } else if (auto* d = CFCast<CFDate>(object)) {
            out.push_back(0x33);
            PutBE(out, RealBits(d->GetSeconds()), 8);
        } else if (auto* data = CFCast<CFData>(object)) {
            WriteMarker(out, 0x40, data->GetBytes().size());
            out.insert(out.end(), data->GetBytes().begin(), data->GetBytes().end());
        } else if (auto* s = CFCast<CFString>(object)) {
            WriteString(out, s->GetUnits());
        } else {
            // Flatten let only the known types through, so what is left is an array or a
            // dictionary. A dictionary counts pairs: six references give the marker D3.
            bool isArray = CFCast<CFArray>(object) != nullptr;
            WriteMarker(out, isArray ? 0xA0 : 0xD0, isArray ? refs.size() : refs.size() / 2);
            for (size_t ref : refs)
                PutBE(out, ref, refSize);
        }
    }

    std::vector<CFTypeRef> m_objects;
    // For each object the numbers of its children, in the order they are written; empty for
    // scalars.
    std::vector<std::vector<size_t>> m_refs;
};

// Reading: every object is read once (shared references reuse it), the
// objects on the current path are marked so that a cycle is refused.
class CReader {
public:
    CReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    // Drops the reader's own reference to each object it made; the top object outlives this
    // through the Retain in Read.
    ~CReader()
    {
        for (CFTypeRef object : m_done)
            Release(object);
    }

    // Checks the whole trailer before anything is allocated from its numbers, then reads from the
    // top object down.
    CFTypeRef Read()
    {
        if (m_size < kHeaderSize + 1 + kTrailerSize)
            return nullptr;
        const uint8_t* trailer = m_bytes + m_size - kTrailerSize;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        uint64_t count = GetBE(trailer + 8, 8);
        uint64_t top = GetBE(trailer + 16, 8);
        uint64_t table = GetBE(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return nullptr;
        uint64_t tableRoom = m_size - kTrailerSize;
        // The table offset is tested before it is subtracted, so the difference can't wrap, and
        // dividing avoids an overflow of count times width. With 42 bytes and a one-byte-wide
        // table at 9, tableRoom is 10: one object is accepted, two are refused.
        if (count == 0 || top >= count || table < kHeaderSize + 1 || table > tableRoom ||
            count > (tableRoom - table) / static_cast<uint64_t>(m_offsetSize))
            return nullptr;
        m_table = m_bytes + table;
        m_objectsEnd = table;
        m_count = count;
        m_done.assign(count, nullptr);
        m_onPath.assign(count, 0);
        CFTypeRef result = ReadObject(top, 0);
        return Retain(result);
    }

private:
    // The object numbered index (owned by m_done), or null.
    CFTypeRef ReadObject(uint64_t index, int depth)
    {
        // An object still marked as on the path has been reached again from inside itself, which
        // is a cycle.
        if (index >= m_count || m_onPath[index])
            return nullptr;
        if (m_done[index])
            return m_done[index];
        uint64_t offset = GetBE(m_table + index * static_cast<uint64_t>(m_offsetSize), m_offsetSize);
        // An object must start between the header and the offset table. ReadAt takes its marker
        // byte without a further test because of this.
        if (offset < kHeaderSize || offset >= m_objectsEnd)
            return nullptr;
        m_onPath[index] = 1;
        CFTypeRef object = ReadAt(offset, depth);
        m_onPath[index] = 0;
        m_done[index] = object;
        return object;
    }

    // Whether length bytes from at lie before the offset table. Comparing with the remaining room
    // avoids at + length, which could wrap for a huge length.
    bool Has(uint64_t at, uint64_t length) const { return at <= m_objectsEnd && length <= m_objectsEnd - at; }

    // Reads the count that WriteMarker wrote and moves at past any integer holding it, so at then
    // points to the contents.
    bool ReadCount(uint64_t& at, uint8_t marker, uint64_t& count) const
    {
        count = marker & 0x0F;
        if (count != 0x0F)
            return true;
        if (!Has(at, 1))
            return false;
        uint8_t intMarker = m_bytes[at++];
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3)
            return false;
        int width = 1 << (intMarker & 0x0F);
        if (!Has(at, static_cast<uint64_t>(width)))
            return false;
        count = GetBE(m_bytes + at, width);
        at += static_cast<uint64_t>(width);
        // An 8-byte count larger than the object area is refused here; smaller ones are left to
        // the bounds checks in ReadAt, ReadArray and ReadDictionary.
        return width < 8 || count <= m_objectsEnd;
    }

    CFTypeRef ReadScalar(uint64_t at, uint8_t marker) const
    {
        uint8_t kind = marker >> 4;
        if (marker == 0x08 || marker == 0x09)
            return new CFBoolean(marker == 0x09);
        // The low half of the marker is a power of two: 0 to 4 mean 1 to 16 bytes. Larger widths
        // fit none of the cases below and end in null.
        int width = 1 << (marker & 0x0F);
        if (kind == 0x1 && width <= 16 && Has(at, static_cast<uint64_t>(width))) {
            // 16-byte integers keep their low 64 bits.
            const uint8_t* p = m_bytes + at + (width == 16 ? 8 : 0);
            uint64_t bits = GetBE(p, width == 16 ? 8 : width);
            // Bits shorter than eight bytes were not sign-extended, so they give a value of zero
            // or more.
            return new CFNumber(static_cast<int64_t>(bits));
        }
        if (kind == 0x2 && (width == 4 || width == 8) && Has(at, static_cast<uint64_t>(width))) {
            uint64_t bits = GetBE(m_bytes + at, width);
            if (width == 4) {
                float f = 0;
                uint32_t b32 = static_cast<uint32_t>(bits);
                std::memcpy(&f, &b32, sizeof f);
                return new CFNumber(static_cast<double>(f));
            }
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            return new CFNumber(d);
        }
        if (marker == 0x33 && Has(at, 8)) {
            uint64_t bits = GetBE(m_bytes + at, 8);
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            return new CFDate(d);
        }
        return nullptr;
    }

    CFTypeRef ReadAt(uint64_t at, int depth)
    {
        uint8_t marker = m_bytes[at++];
        uint8_t kind = marker >> 4;
        // Kinds 0 to 3 have no count; their low half is a width or part of the value.
        if (kind <= 0x3)
            return ReadScalar(at, marker);
        uint64_t count = 0;
        if (!ReadCount(at, marker, count))
            return nullptr;
        switch (kind) {
        case 0x4:
            if (!Has(at, count))
                return nullptr;
            return new CFData(std::vector<uint8_t>(m_bytes + at, m_bytes + at + count));
        case 0x5:
        case 0x6: {
            uint64_t width = kind == 0x5 ? 1 : 2;
            // The division comes first so that count * width can't overflow. Both tests precede
            // the reserve, which keeps a false count from causing a large allocation.
            if (count > m_objectsEnd / width || !Has(at, count * width))
                return nullptr;
            std::u16string units;
            units.reserve(count);
            for (uint64_t i = 0; i < count; ++i)
                units.push_back(static_cast<char16_t>(GetBE(m_bytes + at + i * width, static_cast<int>(width))));
            return new CFString(std::move(units));
        }
        case 0xA: return ReadArray(at, count, depth);
        case 0xD: return ReadDictionary(at, count, depth);
        default: return nullptr;
        }
    }

    // Whether count references of the trailer's width fit at this position. RefAt does no check of
    // its own and relies on this.
    bool RefsFit(uint64_t at, uint64_t count) const
    {
        uint64_t width = static_cast<uint64_t>(m_refSize);
        return count <= m_objectsEnd / width && Has(at, count * width);
    }

    uint64_t RefAt(uint64_t at, uint64_t i) const
    {
        return GetBE(m_bytes + at + i * static_cast<uint64_t>(m_refSize), m_refSize);
    }

    CFTypeRef ReadArray(uint64_t at, uint64_t count, int depth)
    {
        if (depth >= kPropertyListMaxDepth || !RefsFit(at, count))
            return nullptr;
        auto* array = new CFArray;
        for (uint64_t i = 0; i < count; ++i) {
            CFTypeRef item = ReadObject(RefAt(at, i), depth + 1);
            // One bad element refuses the whole array. Elements already read stay owned by m_done,
            // and only the partial array is dropped here.
            if (!item) {
                Release(array);
                return nullptr;
            }
            array->Append(item);
        }
        return array;
    }

    CFTypeRef ReadDictionary(uint64_t at, uint64_t count, int depth)
    {
        // The halved bound is tested before count is doubled for the keys and values.
        if (depth >= kPropertyListMaxDepth || count > m_objectsEnd / 2 || !RefsFit(at, count * 2))
            return nullptr;
        auto* dict = new CFDictionary;
        for (uint64_t i = 0; i < count; ++i) {
            // The key must be a string, or the value isn't read and the dictionary is refused.
            // With three pairs, key 1 is reference 1 and its value is reference 4.
            auto* key = CFCast<CFString>(ReadObject(RefAt(at, i), depth + 1));
            CFTypeRef value = key ? ReadObject(RefAt(at, count + i), depth + 1) : nullptr;
            if (!value) {
                Release(dict);
                return nullptr;
            }
            dict->SetValue(key, value);
        }
        return dict;
    }

    const uint8_t* m_bytes;
    size_t m_size;
    const uint8_t* m_table = nullptr;
    // The offset of the table, which is where the object area ends.
    uint64_t m_objectsEnd = 0;
    uint64_t m_count = 0;
    int m_offsetSize = 0;
    int m_refSize = 0;
    // Holds one reference to each object read so far; null for one not read yet or refused.
    std::vector<CFTypeRef> m_done;
    std::vector<char> m_onPath;
};

} // namespace

// The magic bytes are not compared here; PropertyListCreateWithData does that before it calls.
CFTypeRef BinaryPropertyListRead(const uint8_t* bytes, size_t size)
{
    if (!bytes || size > kPropertyListMaxBytes)
        return nullptr;
    CReader reader(bytes, size);
    return reader.Read();
}

bool BinaryPropertyListWrite(CFTypeRef list, std::vector<uint8_t>& out)
{
    CWriter writer;
    // A list that can't be written leaves out as it was, since only Write replaces its contents.
    if (!writer.Flatten(list, 0))
        return false;
    writer.Write(out);
    return true;
}

} // namespace Vesk::Platform::CF
