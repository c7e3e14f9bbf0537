/*
 * Checks Base64 encoding in the standard and file-safe forms, and decoding into a new buffer or
 * one the caller supplies. Fixed vectors pin the exact text and the handling of malformed input. A
 * round trip over several lengths then ties the encoder, both decoders and the size calculation
 * together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/core/coreutilities/Base64.h"

using namespace Vesk::CoreUtilities;

namespace {

std::string Encode(const std::string& bytes, bool fileSafe = false)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // The encoders return an array the caller must free; the return below copies its text into a
    // string before that happens.
    std::unique_ptr<char[]> text(fileSafe ? EncodeBase64FileSafe(data, bytes.size()) : EncodeBase64(data, bytes.size()));
    return text.get();
}

} // namespace

TEST(Base64, EncodeVectors)
{
    struct Case {
        std::string bytes;
        const char* standard;
        const char* fileSafe;
    };
    // For FB FF the sixteen bits split into 62, 63 and 60, giving "+/8" and one pad. The file-safe
    // form writes '.' for '+', '_' for '/' and leaves the padding out.
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {std::string("\xFB\xFF", 2), "+/8=", "._8"},
        {std::string("\0\0\0", 3), "AAAA", "AAAA"},
        {"content{12AB}", "Y29udGVudHsxMkFCfQ==", "Y29udGVudHsxMkFCfQ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(c.bytes), c.standard) << c.bytes;
        EXPECT_EQ(Encode(c.bytes, true), c.fileSafe) << c.bytes;
    }
}

TEST(Base64, DecodeVectorsAndMalformedText)
{
    // A nonzero start shows that a failed decode itself sets the size to 0.
    std::size_t size = 99;
    std::unique_ptr<unsigned char[]> bytes(DecodeBase64("Zm9vYmE=", size));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.get()), size), "fooba");

    // Five characters are no whole number of four-character groups, so the text is refused.
    bytes.reset(DecodeBase64("Zm9vY", size));
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size, 0u);
    std::int32_t size32 = 99;
    bytes.reset(DecodeBase64("Zm9vY", size32));
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size32, 0);
    bytes.reset(DecodeBase64(static_cast<const char*>(nullptr), size));
    EXPECT_EQ(bytes, nullptr);

    bytes.reset(DecodeBase64("", size32));
    EXPECT_NE(bytes, nullptr) << "the empty text gives an empty buffer";
    EXPECT_EQ(size32, 0);
    EXPECT_EQ(DecodedBase64Size("", 0), 0u);
    EXPECT_EQ(DecodeBase64Into(nullptr, ""), 0u);

    // Padding counts in every group, not only the last one.
    EXPECT_EQ(DecodedBase64Size("Zg==Zm8=", 8), 3u);
    // Two groups could hold 6 bytes; three pads leave 3: "f" from the first group and "fo" from
    // the second.
    bytes.reset(DecodeBase64("Zg==Zm8=", size));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.get()), size), "ffo");

    // Characters outside the alphabet are tolerated without reading or writing out of bounds.
    bytes.reset(DecodeBase64("Z!\xC3\xA9", size));
    EXPECT_NE(bytes, nullptr);
    EXPECT_EQ(size, 3u);
}

TEST(Base64, RoundTripEveryByteValue)
{
    // Lengths run 0, 37, 74 up to 259 and cover all three remainders modulo 3. Since 7 is odd, the
    // 259-byte text contains every byte value.
    for (std::size_t length = 0; length < 260; length += 37) {
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i)
            bytes += static_cast<char>((i * 7 + length) & 255);
        const std::string text = Encode(bytes);
        // Each started group of three bytes takes four characters: 37 bytes give 4 * 13 = 52.
        EXPECT_EQ(text.size(), 4 * ((length + 2) / 3));
        std::int32_t size = 0;
        std::unique_ptr<unsigned char[]> decoded(DecodeBase64(text.c_str(), size));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(decoded.get()), static_cast<std::size_t>(size)), bytes);
        EXPECT_EQ(DecodedBase64Size(text.c_str(), text.size()), length);
        // The extra last byte is a guard that reveals a write past the decoded size.
        std::string buffer(length + 1, '\x7f');
        EXPECT_EQ(DecodeBase64Into(reinterpret_cast<unsigned char*>(buffer.data()), text.c_str()), length);
        EXPECT_EQ(buffer.substr(0, length), bytes);
        EXPECT_EQ(buffer[length], '\x7f') << "nothing written past the decoded size";
    }
}
