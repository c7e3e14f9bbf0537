// How the load-URL action takes URL texts apart: scheme, host (IPv6 literals in brackets), port,
// target with its query, the dropped fragment, and the texts it does not request.
#include <gtest/gtest.h>

#include <string>

#include "framework/appengine/actions/LoadURLTarget.h"

namespace Vesk::AppEngine::ModelActions {
namespace {

TEST(LoadURLTargetTest, TheBaseKeepsSchemeHostAndPortAndTheTargetPathAndQuery)
{
    const struct {
        const char* text;
        const char* url;
        const char* base;
        const char* target;
    } cases[] = {
        {"example.com/path/doc.xml", "http://example.com/path/doc.xml", "http://example.com", "/path/doc.xml"},
        {"https://example.com", "https://example.com", "https://example.com", "/"},
        {"http://127.0.0.1:8080/a/b?x=1&y=2#frag", "http://127.0.0.1:8080/a/b?x=1&y=2#frag", "http://127.0.0.1:8080",
         "/a/b?x=1&y=2"},
        {"[::1]:5000/path", "http://[::1]:5000/path", "http://[::1]:5000", "/path"},
        {"https://[::1]/q?a", "https://[::1]/q?a", "https://[::1]", "/q?a"},
        {"host?only=query", "http://host?only=query", "http://host", "/?only=query"},
        {"host#top", "http://host#top", "http://host", "/"},
        // A port without digits is no port: the colon starts the path.
        {"host:abc/x", "http://host:abc/x", "http://host", ":abc/x"},
        // Hexadecimal letters are no IPv6 literal of the grammar: the host ends at the first colon.
        {"[fe80::1]:80/x", "http://[fe80::1]:80/x", "http://[fe80", "::1]:80/x"},
        // A line break is part of a path or query, just not of a fragment.
        {"host/a\nb?c\nd", "http://host/a\nb?c\nd", "http://host", "/a\nb?c\nd"},
    };
    for (const auto& c : cases) {
        SLoadURLTarget target;
        ASSERT_EQ(ParseLoadURL(c.text, target), ELoadURLParse::kOk) << c.text;
        EXPECT_EQ(target.url, c.url) << c.text;
        EXPECT_EQ(target.base, c.base) << c.text;
        EXPECT_EQ(target.target, c.target) << c.text;
    }
}

TEST(LoadURLTargetTest, TextsWithoutAMatchOrAHostAreNotRequested)
{
    const struct {
        std::string text;
        ELoadURLParse result;
    } cases[] = {
        {"", ELoadURLParse::kNoMatch},
        {"host/#frag\nment", ELoadURLParse::kNoMatch},
        {"host/#frag\rment", ELoadURLParse::kNoMatch},
        {std::string(kMaxLoadURLLength, 'a'), ELoadURLParse::kOk},
        {std::string(kMaxLoadURLLength + 1, 'a'), ELoadURLParse::kNoMatch},
        {"ftp://example.com/file", ELoadURLParse::kNoHost},
        {"file:///etc/passwd", ELoadURLParse::kNoHost},
        {"HTTP://example.com", ELoadURLParse::kNoHost},
        {"http:///path", ELoadURLParse::kNoHost},
        {"https://:443/x", ELoadURLParse::kNoHost},
        {"example.com/?next=http://other", ELoadURLParse::kNoHost},
    };
    for (const auto& c : cases) {
        SLoadURLTarget target;
        EXPECT_EQ(ParseLoadURL(c.text, target), c.result) << c.text.substr(0, 40);
    }
}

} // namespace
} // namespace Vesk::AppEngine::ModelActions
