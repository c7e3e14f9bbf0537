// The image files' search from folder listings gives what the parser's state and combined path
// searches give
// (each case against a fresh parser on the same folder), folders and links included, inside and
// outside the skin folder.
#include "framework/appengine/ui/CSkinImageFileFinder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/AttributeSets.h"

using namespace Vesk;

namespace {

// Checks the image file finder on real folders against a second source of the answer: a fresh
// parser, a fresh finder, or a finder that may only look names up. The finder remembers folder
// listings and earlier answers, so the tests repeat searches on one finder, and change files
// between calls to show that an answer stands until Clear is called. A search joins name parts
// into attribute names such as image_pushed, and suffix parts such as _mask extend the file name
// in front of its extension. A picture bundles the state, mouse mask and display mask searches for
// one element.
struct SCase {
    const char* what;
    // The values are strings, not literals, because one case holds a path that is known only at
    // run time.
    std::vector<std::pair<const char*, std::string>> attributes;
    // The first part is the base name and the others are added to it: "image", "_hover", "_pushed"
    // covers image_hover_pushed, image_hover and image, the longer names first.
    std::vector<const char*> nameParts;
    // Leading parts can be dropped but the last one stays: "_mouse", "_mask" looks for
    // knob_mouse_mask.png and then for knob_mask.png, never for knob.png itself.
    std::vector<const char*> suffixParts;
    std::string expected; // relative to the skin folder, "" for none
    bool state = false;   // a state image's search (no suffix parts)
};

// A new parser for each call, so nothing is remembered between cases. The log is declared first
// because the parser holds its address.
std::string ParserAnswer(const std::string& skinFolder, const Containers::IConstNamedAttributes& attributes, const SCase& test)
{
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser(&log);
    parser.SetSkinFolder(skinFolder.c_str());
    // The parser hands over an array that the caller must free, hence the array form of
    // unique_ptr.
    const std::unique_ptr<char[]> path(test.state
                                           ? parser.FindStatePathAttribute(attributes, test.nameParts)
                                           : parser.FindCombinedPathAttribute(attributes, test.nameParts, test.suffixParts));
    // Null means not found and becomes "", the form in which the finder gives the same answer.
    return path != nullptr ? std::string(path.get()) : std::string();
}

} // namespace

TEST(SkinImageFileFinder, FindsWhatTheParsersSearchesFind)
{
    TestSupport::CTempFolder folder;
    TestSupport::CTempFolder outside;
    // The sets are uneven on purpose: led has both masks, knob only the plain one, pad only one
    // for its pushed state, and dial none.
    for (const char* file : {"skin/knob.png", "skin/knob_mask.png", "skin/led.png", "skin/led_mouse_mask.png",
                             "skin/led_mask.png", "skin/pad.png", "skin/pad_pushed_mask.png", "skin/pics/fader.png",
                             "skin/pics/fader_mask.png", "skin/dial.png", "skin/target.png", "skin/link.png"})
        folder.WriteFile(file);
    // A folder with the very name the search for dial's mask tries, so a listing that did not tell
    // folders from files would give a wrong answer.
    folder.MakeFolder("skin/dial_mask.png");
    // The expected answer is the link's own path, not that of its target.
    ASSERT_EQ(symlink(folder.Sub("skin/target.png").c_str(), folder.Sub("skin/link_mask.png").c_str()), 0);
    outside.WriteFile("far.png");
    outside.WriteFile("far_mask.png");
    const std::string skin = folder.Sub("skin");
    // Two rules are easy to miss. The attribute outranks the suffix: with image led.png and
    // image_pushed knob.png, knob_mask.png wins over led_mouse_mask.png. And an attribute bearing
    // the full name sought is taken without a look at the disk, so image_hover_pushed gives
    // none.png although there is no such file, while the shorter name image with none.png gives ""
    // in a search for image_hover. The text "<far>" stands for a path in the outside folder and is
    // replaced in the loop.
    const std::vector<SCase> cases = {
        {"the mouse mask missing, the mask found", {{"image", "knob.png"}}, {"image"}, {"_mouse", "_mask"}, "knob_mask.png"},
        {"the mouse mask first", {{"image", "led.png"}}, {"image"}, {"_mouse", "_mask"}, "led_mouse_mask.png"},
        {"neither", {{"image", "dial.png"}}, {"image"}, {"_mouse", "_mask"}, ""},
        {"a folder is no file", {{"image", "dial.png"}}, {"image"}, {"_mask"}, ""},
        {"a link to a file", {{"image", "link.png"}}, {"image"}, {"_mask"}, "link_mask.png"},
        {"the state part kept", {{"image", "pad.png"}}, {"image", "_pushed"}, {"_mask"}, "pad_pushed_mask.png"},
        {"a state attribute of its own",
         {{"image", "pad.png"}, {"image_pushed", "knob.png"}},
         {"image", "_pushed"},
         {"_mask"},
         "knob_mask.png"},
        // Several of a search's attributes given: each candidate extends its own attribute's file.
        {"a state attribute's mask before the image's mouse mask",
         {{"image", "led.png"}, {"image_pushed", "knob.png"}},
         {"image", "_pushed"},
         {"_mouse", "_mask"},
         "knob_mask.png"},
        {"the image's mouse mask when the state attribute has none",
         {{"image", "led.png"}, {"image_pushed", "dial.png"}},
         {"image", "_pushed"},
         {"_mouse", "_mask"},
         "led_mouse_mask.png"},
        {"a path normalised", {{"image", "pics/../pics/./fader.png"}}, {"image"}, {"_mask"}, "pics/fader_mask.png"},
        {"the mask named (missing or not)",
         {{"image", "knob.png"}, {"image_mask", "none.png"}},
         {"image"},
         {"_mask"},
         "none.png"},
        {"an empty image", {{"image", ""}}, {"image"}, {"_mouse", "_mask"}, ""},
        {"no image", {}, {"image"}, {"_mouse", "_mask"}, ""},
        {"outside the skin folder, looked at on its own", {{"image", outside.Sub("far.png")}}, {"image"}, {"_mask"}, "<far>"},
        {"a state's own image", {{"image", "pad.png"}}, {"image", "_pushed", "_mask"}, {}, "pad_pushed_mask.png", true},
        {"a state falls back to the image", {{"image", "knob.png"}}, {"image", "_hover", "_pushed"}, {}, "knob.png", true},
        {"a state image named",
         {{"image", "knob.png"}, {"image_hover", "led.png"}},
         {"image", "_hover", "_pushed"},
         {},
         "led.png",
         true},
        {"a state image named in full",
         {{"image", "knob.png"}, {"image_hover_pushed", "none.png"}},
         {"image", "_hover", "_pushed"},
         {},
         "none.png",
         true},
        {"no state image", {{"image", "none.png"}}, {"image", "_hover"}, {}, "", true},
    };
    AppEngine::CSkinImageFileFinder finder;
    // A finder of its own, so that the pictures' first pass cannot draw on answers left by the
    // searches of the other one.
    AppEngine::CSkinImageFileFinder pictures;
    for (int pass = 0; pass < 2; ++pass) {
        for (const SCase& test : cases) {
            Containers::CNamedAttributes attributes;
            for (const auto& [name, value] : test.attributes)
                attributes.SetValue(name, value.c_str());
            // Turns the table's short form into a full path: "" stays "", "<far>" becomes the mask
            // in the outside folder, and "knob_mask.png" becomes that name inside the skin folder.
            const std::string expected = test.expected.empty()      ? std::string()
                                         : test.expected == "<far>" ? outside.Sub("far_mask.png")
                                                                    : skin + "/" + test.expected;
            // The parser is held to the table as well, so a failure tells whether the finder alone
            // differs or both do.
            EXPECT_EQ(ParserAnswer(skin, attributes, test), expected) << test.what;
            // The second pass answers from the listings and paths of the first.
            EXPECT_EQ(test.state ? finder.FindState(attributes, test.nameParts, skin)
                                 : finder.FindCombined(attributes, test.nameParts, test.suffixParts, skin),
                      expected)
                << test.what << ", pass " << pass;
            // A picture's searches, the second pass from the first one's answers.
            const std::vector<const char*> mouse = {"_mouse", "_mask"};
            // A picture offers only the state, mouse mask and display mask searches; a case with
            // other suffix parts would have nothing to be compared with.
            if (!test.state && test.suffixParts != mouse && test.suffixParts != std::vector<const char*>{"_mask"})
                continue;
            AppEngine::CSkinImageFileFinder::CPicture picture = pictures.FindPicture(attributes, test.nameParts, skin);
            EXPECT_EQ(test.state                  ? picture.State()
                      : test.suffixParts == mouse ? picture.MouseMask()
                                                  : picture.DisplayMask(),
                      expected)
                << test.what << ", picture, pass " << pass;
        }
    }
}

// Elements that read the same texts share a picture's answers; any other text, the same text
// under another name, an empty text instead of none, another folder or a new load is a search of
// its own. The elements come in turn, twice, each checked against a search of its own.
TEST(SkinImageFileFinder, PicturesShareAnswersOnlyWhenTheirElementsReadTheSameTexts)
{
    TestSupport::CTempFolder folder;
    // Both folders have a knob.png, but a has only its plain mask and b only its mouse mask, so an
    // answer shared across folders would show.
    for (const char* file : {"a/knob.png", "a/knob_mask.png", "a/knob_hover.png", "a/led.png", "a/led_mouse_mask.png",
                             "b/knob.png", "b/knob_mouse_mask.png"})
        folder.WriteFile(file);
    struct SElement {
        std::vector<std::pair<const char*, const char*>> attributes;
        const char* skin;
    };
    // The list is made of near twins. The first element and the one with "unread" differ only in a
    // name that no search reads, so they may share. Two others hold the same pair of files with
    // image and image_hover swapped, and must not. An empty image_mask is also set against no
    // image_mask at all.
    const std::vector<SElement> elements = {
        {{{"image", "knob.png"}}, "a"},
        {{{"image", "led.png"}}, "a"},
        {{{"image", "knob.png"}, {"image_hover", "led.png"}}, "a"},
        {{{"image", "led.png"}, {"image_hover", "knob.png"}}, "a"},
        {{{"image", "knob.png"}, {"image_mask", ""}}, "a"},
        {{{"image", "knob.png"}, {"image_hover_mask", ""}}, "a"},
        {{{"image", "knob.png"}, {"image_mouse_mask", "led.png"}}, "a"},
        {{{"image", "knob.png"}, {"unread", "led.png"}}, "a"},
        {{{"image", "knob.png"}}, "b"},
        {{{"image_hover", "knob.png"}}, "a"},
    };
    const std::vector<const char*> parts = {"image", "_hover"};
    AppEngine::CSkinImageFileFinder shared;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            Containers::CNamedAttributes attributes;
            for (const auto& [name, value] : elements[i].attributes)
                attributes.SetValue(name, value);
            const std::string skin = folder.Sub(elements[i].skin);
            // New for each element, so its answers come from the disk and never from an element
            // before it.
            AppEngine::CSkinImageFileFinder own;
            AppEngine::CSkinImageFileFinder::CPicture picture = shared.FindPicture(attributes, parts, skin);
            EXPECT_EQ(picture.MouseMask(), own.FindCombined(attributes, parts, {"_mouse", "_mask"}, skin)) << i << ", " << pass;
            EXPECT_EQ(picture.State(), own.FindState(attributes, parts, skin)) << i << ", " << pass;
            EXPECT_EQ(picture.DisplayMask(), own.FindCombined(attributes, parts, {"_mask"}, skin)) << i << ", " << pass;
        }
    }
    // A file made after the first load is found by the next one.
    Containers::CNamedAttributes attributes;
    attributes.SetValue("image", "led.png");
    // Only led_mouse_mask.png exists for led.png, and a display mask search does not accept it.
    EXPECT_EQ(shared.FindPicture(attributes, parts, folder.Sub("a")).DisplayMask(), "");
    folder.WriteFile("a/led_mask.png");
    // The file is there now, but the earlier answer stands until Clear.
    EXPECT_EQ(shared.FindPicture(attributes, parts, folder.Sub("a")).DisplayMask(), "");
    shared.Clear();
    EXPECT_EQ(shared.FindPicture(attributes, parts, folder.Sub("a")).DisplayMask(), folder.Sub("a/led_mask.png"));
    // And one gone since is not: each load asks again, whatever the loads before it found.
    std::filesystem::remove(folder.Sub("a/led_mask.png"));
    // The reverse also holds: the remembered path is still given after its file is gone.
    EXPECT_EQ(shared.FindPicture(attributes, parts, folder.Sub("a")).DisplayMask(), folder.Sub("a/led_mask.png"));
    shared.Clear();
    EXPECT_EQ(shared.FindPicture(attributes, parts, folder.Sub("a")).DisplayMask(), "");
    // Asking for the same mask through the other call makes it remember the absence too, so the
    // next Clear is tested for FindCombined as well as for pictures.
    EXPECT_EQ(shared.FindCombined(attributes, parts, {"_mask"}, folder.Sub("a")), "");
    folder.WriteFile("a/led_mask.png");
    shared.Clear();
    EXPECT_EQ(shared.FindCombined(attributes, parts, {"_mask"}, folder.Sub("a")), folder.Sub("a/led_mask.png"));
}

// A picture reads its names from an element's own entries as the look-ups read them: names in
// another letter case, longer or shorter than a picture's, null or empty values, and elements of
// many entries share answers with the same elements as when each name is looked up.
TEST(SkinImageFileFinder, PicturesReadTheirNamesAsLookUpsDo)
{
    TestSupport::CTempFolder folder;
    for (const char* file : {"knob.png", "knob_mask.png", "led.png", "led_mouse_mask.png"})
        folder.WriteFile(file);
    using SElement = std::vector<std::pair<const char*, const char*>>;
    // These are names that a careless compare would mix up with image_hover: another letter case,
    // one letter more, or only the beginning of a name. A null value, an empty value and a
    // repeated name follow, then an element with many entries before the ones that matter, and one
    // with none.
    const std::vector<SElement> elements = {
        {{"image", "knob.png"}},
        {{"image", "knob.png"}, {"Image_hover", "led.png"}},
        {{"image", "knob.png"}, {"image_hoverx", "led.png"}},
        {{"image", "knob.png"}, {"imag", "led.png"}, {"i", "led.png"}},
        {{"image", "knob.png"}, {"image_hover", nullptr}},
        {{"image", "knob.png"}, {"image_hover", ""}},
        {{"image", "knob.png"}, {"image_hover", "led.png"}},
        {{"image_hover", "led.png"}, {"image", "led.png"}, {"image", "knob.png"}},
        {{"a", "1"},
         {"b", "2"},
         {"c", "3"},
         {"d", "4"},
         {"e", "5"},
         {"f", "6"},
         {"g", "7"},
         {"h", "8"},
         {"image", "knob.png"},
         {"image_hover", "led.png"},
         {"image_hover_mask", "led.png"}},
        {{"image_mouse", "led.png"}},
        {},
    };
    const std::vector<const char*> parts = {"image", "_hover"};
    const std::string skin = folder.GetPath();
    // One finder sees the attributes themselves, the other sees them through a wrapper that leaves
    // it only look-ups by name. They are separate so that neither can answer from what the other
    // has remembered.
    AppEngine::CSkinImageFileFinder walked;
    AppEngine::CSkinImageFileFinder lookedUp;
    // The first element whose picture each element shares, by either reading.
    std::vector<std::pair<std::size_t, std::size_t>> sharedWith;
    // For each element, the identity of its picture in the first finder and in the second. Neither
    // finder is cleared during the loop, so equal identities within one finder mean a shared
    // picture.
    std::vector<std::pair<const void*, const void*>> identities;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Containers::CNamedAttributes attributes;
        for (const auto& [name, value] : elements[i])
            attributes.SetValue(name, value);
        AppEngine::CSkinImageFileFinder::CPicture own = walked.FindPicture(attributes, parts, skin);
        // The wrapper is built on the local attributes and must not outlive them, so it is made
        // anew for each element.
        const TestSupport::CLookUpOnly seen(attributes);
        AppEngine::CSkinImageFileFinder::CPicture reference = lookedUp.FindPicture(seen, parts, skin);
        EXPECT_EQ(own.State(), reference.State()) << i;
        EXPECT_EQ(own.DisplayMask(), reference.DisplayMask()) << i;
        EXPECT_EQ(own.MouseMask(), reference.MouseMask()) << i;
        identities.emplace_back(own.Identity(), reference.Identity());
        // Starts at the element itself, which stands for "shares with none before it".
        std::size_t first = i;
        std::size_t firstLookedUp = i;
        // Finds the earliest element with the same identity. If elements 0 and 3 share a picture,
        // the result at i = 3 is 0; if nothing matches, it stays 3.
        for (std::size_t j = 0; j < i; ++j) {
            first = identities[j].first == own.Identity() ? std::min(first, j) : first;
            firstLookedUp = identities[j].second == reference.Identity() ? std::min(firstLookedUp, j) : firstLookedUp;
        }
        // Identities from two finders cannot be compared with each other, so the positions are:
        // both readings must group the elements in the same way.
        EXPECT_EQ(first, firstLookedUp) << i;
    }
}

TEST(SkinImageFileFinder, ClearForgetsTheListings)
{
    TestSupport::CTempFolder folder;
    folder.WriteFile("knob.png");
    Containers::CNamedAttributes attributes;
    attributes.SetValue("image", "knob.png");
    AppEngine::CSkinImageFileFinder finder;
    EXPECT_EQ(finder.FindCombined(attributes, {"image"}, {"_mask"}, folder.GetPath()), "");
    folder.WriteFile("knob_mask.png");
    // The mask exists by now, but the listing taken by the first search does not have it.
    EXPECT_EQ(finder.FindCombined(attributes, {"image"}, {"_mask"}, folder.GetPath()), "");
    finder.Clear();
    EXPECT_EQ(finder.FindCombined(attributes, {"image"}, {"_mask"}, folder.GetPath()), folder.Sub("knob_mask.png"));
}

TEST(SkinImageFileFinder, TheSameTextIsResolvedInEachSkinFolder)
{
    TestSupport::CTempFolder folder;
    // Folder a has no mouse mask and falls back to the plain one, while b has the mouse mask
    // alone, so the same text "knob.png" must give two different names as well as two folders.
    for (const char* file : {"a/knob.png", "a/knob_mask.png", "b/knob.png", "b/knob_mouse_mask.png"})
        folder.WriteFile(file);
    Containers::CNamedAttributes attributes;
    attributes.SetValue("image", "knob.png");
    AppEngine::CSkinImageFileFinder finder;
    // Folders taken in turn, twice: each answer comes from its own folder, found or remembered.
    for (int pass = 0; pass < 2; ++pass) {
        // The folder changes on every call. An answer remembered by the text "knob.png" alone
        // would give b the path found for a.
        for (const char* skin : {"a", "b"}) {
            const std::string expected =
                std::string(skin) == "a" ? folder.Sub("a/knob_mask.png") : folder.Sub("b/knob_mouse_mask.png");
            EXPECT_EQ(finder.FindCombined(attributes, {"image"}, {"_mouse", "_mask"}, folder.Sub(skin)), expected)
                << skin << ", pass " << pass;
        }
    }
}

// Parts are remembered by where their texts are, but a text changed in place is a search of its
// own: each answer is that of the parts as they read at the call.
TEST(SkinImageFileFinder, PartsRewrittenInPlaceAreSearchedAsTheyNowRead)
{
    TestSupport::CTempFolder folder;
    // The two states differ in both searches: _hover has an image but no mask, _focus has a mask
    // but no image of its own.
    for (const char* file : {"knob.png", "knob_hover.png", "knob_focus_mask.png"})
        folder.WriteFile(file);
    Containers::CNamedAttributes attributes;
    attributes.SetValue("image", "knob.png");
    AppEngine::CSkinImageFileFinder finder;
    char state[] = "_hover";
    // The second part points into the array above, so the pointers in parts stay the same when the
    // text is rewritten; only the characters tell the searches apart.
    const std::vector<const char*> parts = {"image", state};
    for (int pass = 0; pass < 2; ++pass) {
        // Copies 7 characters, the six of the text and its end mark. Both texts have the same
        // length, so each fills the array exactly. In the second pass this puts back the text that
        // _focus replaced.
        std::copy_n("_hover", sizeof(state), state);
        EXPECT_EQ(finder.FindState(attributes, parts, folder.GetPath()), folder.Sub("knob_hover.png")) << pass;
        EXPECT_EQ(finder.FindCombined(attributes, parts, {"_mask"}, folder.GetPath()), "") << pass;
        std::copy_n("_focus", sizeof(state), state);
        // There is no knob_focus.png, so the search falls back to the image itself. A remembered
        // answer for _hover would give knob_hover.png here.
        EXPECT_EQ(finder.FindState(attributes, parts, folder.GetPath()), folder.Sub("knob.png")) << pass;
        EXPECT_EQ(finder.FindCombined(attributes, parts, {"_mask"}, folder.GetPath()), folder.Sub("knob_focus_mask.png")) << pass;
    }
}
