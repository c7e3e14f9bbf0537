/*
 * Checks the clipboard at two levels: raw bytes stored under format names, and the text and file
 * path helpers that work on the one general clipboard. The format tests use a private pasteboard,
 * while the helper test shares process-wide state and so clears it before and after. Buffers,
 * iterators and strings handed out belong to the caller, who frees them with delete or, for
 * character arrays, delete[].
 */
#include "framework/core/system/CClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Sys = Vesk::System;
using Vesk::Platform::AppKit::CPasteboard;

namespace {

// A clipboard over a pasteboard of its own, so that tests do not meet.
struct SPrivateClipboard {
    // The release gives up the creation reference, so from here the clipboard's own reference
    // keeps the pasteboard alive. The board member must stay declared before the clipboard,
    // because members are initialised in declaration order and the clipboard is built from it.
    SPrivateClipboard() : board(new CPasteboard), clipboard(board) { Vesk::Platform::CF::Release(board); }
    CPasteboard* board;
    Sys::CClipboard clipboard;
};

std::string ReadAll(Sys::IClipboard& clipboard, const char* format)
{
    std::unique_ptr<Vesk::Core::IConstBuffer> data(clipboard.GetData(format));
    if (!data)
        return "<none>";
    return std::string(static_cast<const char*>(data->GetData()) ? static_cast<const char*>(data->GetData()) : "",
                       static_cast<size_t>(data->GetSize()));
}

std::vector<std::string> Formats(Sys::IClipboard& clipboard)
{
    std::unique_ptr<Vesk::Containers::IConstValueIterator<const char*>> it(clipboard.NewFormatsIterator());
    std::vector<std::string> formats;
    for (it->First(); !it->IsEnd(); it->Next())
        formats.push_back(it->GetValue());
    // Past the end the iterator must still give an empty string, not null.
    EXPECT_STREQ(it->GetValue(), "");
    return formats;
}

} // namespace

TEST(CClipboard, FormatsAreStoredSideBySideUntilCleared)
{
    SPrivateClipboard p;
    Sys::IClipboard& clipboard = p.clipboard;
    long before = clipboard.GetChangeCount();
    EXPECT_TRUE(clipboard.Clear());
    EXPECT_GT(clipboard.GetChangeCount(), before);

    EXPECT_TRUE(clipboard.SetData("abc", 3, "public.utf8-plain-text"));
    EXPECT_TRUE(clipboard.SetData("\x01\x00\x02", 3, "Lumbra Private"));
    EXPECT_TRUE(clipboard.HasFormat("public.utf8-plain-text"));
    EXPECT_TRUE(clipboard.HasFormat("Lumbra Private"));
    EXPECT_FALSE(clipboard.HasFormat("other"));
    EXPECT_FALSE(clipboard.HasFormat(nullptr));
    EXPECT_EQ(ReadAll(clipboard, "public.utf8-plain-text"), "abc");
    // Without the length the expected string would end at the NUL and hold one byte instead of
    // three.
    EXPECT_EQ(ReadAll(clipboard, "Lumbra Private"), std::string("\x01\x00\x02", 3));
    EXPECT_EQ(ReadAll(clipboard, "other"), "<none>");

    // A type identifier is used as it is; another name goes under a dynamic
    // identifier, and the iterator gives it back by its name.
    std::vector<std::string> types = p.board->GetTypes();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], "public.utf8-plain-text");
    EXPECT_EQ(types[1].compare(0, 4, "dyn."), 0);
    EXPECT_EQ(Formats(clipboard), (std::vector<std::string>{"public.utf8-plain-text", "Lumbra Private"}));
    std::unique_ptr<char[]> name(Sys::PasteboardTypeToFormat(types[1].c_str()));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name.get(), "Lumbra Private");
    EXPECT_EQ(Sys::PasteboardTypeToFormat("public.utf8-plain-text"), nullptr);
    // Having the dynamic prefix is not enough: an identifier that does not decode gives null too.
    EXPECT_EQ(Sys::PasteboardTypeToFormat("dyn.zz"), nullptr);

    // Storing again replaces that format's data only.
    EXPECT_TRUE(clipboard.SetData("", 0, "public.utf8-plain-text"));
    EXPECT_EQ(ReadAll(clipboard, "public.utf8-plain-text"), "");
    EXPECT_FALSE(clipboard.SetData("x", -1, "bad"));

    clipboard.Clear();
    EXPECT_FALSE(clipboard.HasFormat("Lumbra Private"));
    EXPECT_TRUE(Formats(clipboard).empty());
}

TEST(CClipboard, TypeIdentifierRule)
{
    // The accepted names contain a dot, start with a letter or digit and otherwise use letters,
    // digits, dots and hyphens. Thus "9a.b" passes, while "a_b.c" fails on its underscore and
    // "noDot" for lack of a dot.
    struct {
        const char* name;
        bool asIs;
    } const cases[] = {
        {"public.file-url", true}, {"com.tarnwick.x-1", true}, {"9a.b", true},   {"noDot", false}, {".leading", false},
        {"-a.b", false},           {"a b.c", false},           {"a_b.c", false}, {"", false},
    };
    for (const auto& c : cases) {
        std::string type = Sys::CClipboard::FormatToPasteboardType(c.name);
        EXPECT_EQ(type == c.name, c.asIs) << c.name;
    }
}

TEST(CClipboard, TextAndFilePathsOnTheGeneralClipboard)
{
    Sys::IClipboard& clipboard = Sys::GetClipboard();
    clipboard.Clear();
    EXPECT_FALSE(Sys::HasText());
    // A non-null start value shows that a failing call sets the pointer to null; it is never
    // dereferenced.
    char* text = reinterpret_cast<char*>(1);
    EXPECT_FALSE(Sys::GetText(&text));
    EXPECT_EQ(text, nullptr);

    // The literal is split because a hex escape takes in all hex digits that follow: \x9F and e
    // together would read as \x9Fe.
    EXPECT_TRUE(Sys::SetText("Gr\xC3\xBC\xC3\x9F"
                             "e"));
    EXPECT_TRUE(Sys::HasText());
    ASSERT_TRUE(Sys::GetText(&text));
    EXPECT_STREQ(text, "Gr\xC3\xBC\xC3\x9F"
                       "e");
    delete[] text;
    EXPECT_EQ(ReadAll(clipboard, Sys::GetTextFormat()), "Gr\xC3\xBC\xC3\x9F"
                                                        "e"); // no NUL stored

    const char* path = "/Users/me/My Songs/100% \"take\"#1?.wav";
    EXPECT_TRUE(Sys::SetFilePath(path));
    EXPECT_TRUE(Sys::HasFile());
    // Slashes stay as they are, while a space becomes %20, the percent sign %25, the quotes %22, #
    // becomes %23 and ? becomes %3F.
    EXPECT_EQ(ReadAll(clipboard, Sys::GetFileFormat()), "file:///Users/me/My%20Songs/100%25%20%22take%22%231%3F.wav");
    char* back = nullptr;
    ASSERT_TRUE(Sys::GetFilePath(&back));
    EXPECT_STREQ(back, path);
    delete[] back;
    EXPECT_FALSE(Sys::SetFilePath(nullptr));
    EXPECT_FALSE(Sys::SetFilePath("relative/x"));

    // What is not a usable file URL gives nothing.
    const char* bad[] = {"http://host/x", "file://otherhost/x", "file:///a%00b", "file:///a%zz", "not a url"};
    for (const char* url : bad) {
        // The URLs go in as raw bytes, bypassing SetFilePath, and fail in turn on the scheme, a
        // foreign host, an encoded NUL, bad hex digits and not being a URL.
        clipboard.SetData(url, static_cast<int32_t>(std::strlen(url)), Sys::GetFileFormat());
        back = reinterpret_cast<char*>(1);
        EXPECT_FALSE(Sys::GetFilePath(&back)) << url;
        EXPECT_EQ(back, nullptr) << url;
    }
    clipboard.Clear();
}
