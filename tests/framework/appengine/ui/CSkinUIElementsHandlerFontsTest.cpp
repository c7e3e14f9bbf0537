// LOAD_FONT and the font attributes of elements, through the element handler.
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/FontAttributes.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/graphics/Fonts.h"
#include "tests/support/CTempFolder.h"

#include "tests/support/appengine/AttributeSets.h"
#include <filesystem>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace Vesk;

namespace {

// Drives one element handler by hand, without parsing a skin, and compares its current style, the
// messages it logs and the process's font set with expected values. The fixture's log, parser,
// skin data and handler serve a whole test, so a style begun in one step is inherited by the next
// until EndElementStyle takes it off again. Fonts are loaded from a skin folder made for the test,
// where copies of a system font act as the skin's own files; tests that need that font skip when
// it is not installed. The font set belongs to the process, so what a test registers has to be
// taken out again.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The handler is given pointers to the log, the parser and the skin data. It is declared after
// them, so it is built last and destroyed first.
class ElementsHandlerFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.MakeFolder("skin/fonts");
        // A font's extension without font data: the file is found, and loading fails on its
        // content.
        m_folder.WriteFile("skin/fonts/broken.ttf", "not a font");
        // Paths in "file" attributes, such as "fonts/Face.ttf", are resolved against this folder.
        m_parser.SetSkinFolder(m_folder.Sub("skin").c_str());
    }
    void TearDown() override
    {
        m_handler.ResetState();
        // Also takes the fonts the test loaded out of the process's font set, so that they do not
        // reach the next test.
        m_skinData.Clear();
    }
    // Gives one line per message in the form type, colon, text: an error starts with "0:", a
    // warning with "1:". An empty result means that nothing was logged, so comparing with ""
    // checks for silence.
    std::string Messages() const
    {
        std::string out;
        for (int i = 0; i < m_log.CountMessages(); ++i)
            out += std::to_string(m_log.GetMessageType(i)) + ":" + m_log.GetMessageText(i) + "\n";
        return out;
    }

    TestSupport::CTempFolder m_folder;
    CoreUtilities::CMemMessageLog m_log;
    AppEngine::CSkinParser m_parser{&m_log};
    AppEngine::CGUISkinData m_skinData{nullptr, nullptr, nullptr, nullptr, &m_log};
    AppEngine::CSkinUIElementsHandler m_handler{&m_log, &m_parser, &m_skinData, nullptr};
};

} // namespace

TEST_F(ElementsHandlerFonts, LoadFontOfTheSameFileSucceedsTwice)
{
    if (!std::filesystem::exists(kSystemFont))
        GTEST_SKIP() << "no DejaVu font";
    // The copy has to lie inside the skin folder, because the handler refuses the system path
    // itself.
    std::filesystem::copy_file(kSystemFont, m_folder.Sub("skin/fonts/Face.ttf"));
    // Other tests in the process may have moved this number already, so the test compares it with
    // its earlier value and not with a constant.
    const unsigned before = Graphics::GetFontFilesGeneration();
    EXPECT_TRUE(m_handler.OnLoadFontStart(TestSupport::MakeAttributes({{"file", "fonts/Face.ttf"}})));
    // Loading a file that is already registered counts as success and logs nothing.
    EXPECT_TRUE(m_handler.OnLoadFontStart(TestSupport::MakeAttributes({{"file", "fonts/Face.ttf"}})));
    EXPECT_EQ(Messages(), "");
    EXPECT_GT(Graphics::GetFontFilesGeneration(), before);
}

namespace {

// The files of the process's application font set.
std::vector<std::string> ApplicationFontFiles()
{
    std::vector<std::string> files;
    // The application set holds the fonts added by the program, apart from those of the system
    // configuration. Fontconfig returns null when there is no such set, which the loop condition
    // covers.
    FcFontSet* set = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        // Fontconfig keeps ownership of the string it hands out, so it is copied into the result
        // and not freed. A pattern without a file entry is skipped.
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.emplace_back(reinterpret_cast<const char*>(file));
    }
    return files;
}

} // namespace

TEST_F(ElementsHandlerFonts, ClearingTheSkinUnregistersItsFontsAndKeepsTheOthers)
{
    if (!std::filesystem::exists(kSystemFont))
        GTEST_SKIP() << "no DejaVu font";
    std::filesystem::copy_file(kSystemFont, m_folder.Sub("skin/fonts/One.ttf"));
    std::filesystem::copy_file(kSystemFont, m_folder.Sub("skin/fonts/Two.ttf"));
    const std::string other = m_folder.Sub("skin/fonts/Two.ttf");
    // Registered directly and not through the handler, so the skin data does not count it among
    // its own fonts.
    ASSERT_TRUE(Graphics::RegisterFontFile(other.c_str()));
    EXPECT_TRUE(m_handler.OnLoadFontStart(TestSupport::MakeAttributes({{"file", "fonts/One.ttf"}})));
    const std::string one = m_folder.Sub("skin/fonts/One.ttf");
    auto has = [](const std::vector<std::string>& files, const std::string& file) {
        return std::find(files.begin(), files.end(), file) != files.end();
    };
    // Shows that fontconfig reports the path in the same spelling as the test. Without this, the
    // check for its absence after the clearing could pass merely because the strings differ.
    EXPECT_TRUE(has(ApplicationFontFiles(), one));
    m_skinData.Clear();
    const std::vector<std::string> after = ApplicationFontFiles();
    EXPECT_FALSE(has(after, one));
    EXPECT_TRUE(has(after, other));
    // The skin data leaves this font alone, so the test has to remove it; otherwise it would stay
    // registered for the tests that follow.
    Graphics::UnregisterFontFile(other.c_str());
}

TEST_F(ElementsHandlerFonts, LoadFontReportsAMissingOrBrokenFileUnlessIgnored)
{
    EXPECT_FALSE(m_handler.OnLoadFontStart(TestSupport::MakeAttributes({})));
    EXPECT_EQ(Messages(), "0:Cannot load font. \"file\" attribute missing.\n");
    // Messages() returns everything logged so far, so the log is emptied between cases to allow
    // exact comparisons.
    m_log.Clear();

    const std::string broken = m_folder.Sub("skin/fonts/broken.ttf");
    // The value "1" does not switch ignore_missing on: the load still fails and reports the full
    // path. The next case shows that "true" does.
    EXPECT_FALSE(m_handler.OnLoadFontStart(TestSupport::MakeAttributes({{"file", "fonts/broken.ttf"}, {"ignore_missing", "1"}})));
    EXPECT_EQ(Messages(), "0:Could not load font " + broken + "\n");
    m_log.Clear();
    EXPECT_TRUE(
        m_handler.OnLoadFontStart(TestSupport::MakeAttributes({{"file", "fonts/broken.ttf"}, {"ignore_missing", "true"}})));
    // With "true" the broken file is passed over as a success without a message, although the file
    // exists and only its content is bad.
    EXPECT_EQ(Messages(), "");
}

TEST_F(ElementsHandlerFonts, LoadFontRefusesFilesOutsideTheSkinFolder)
{
    // One path climbs out of the skin folder and the other is absolute. Both are refused, whether
    // or not a file exists there.
    EXPECT_FALSE(m_handler.OnLoadFontStart(TestSupport::MakeAttributes({{"file", "../outside.ttf"}})));
    EXPECT_FALSE(m_handler.OnLoadFontStart(TestSupport::MakeAttributes({{"file", kSystemFont}})));
    // The refused path is reported as written in the attribute, while the broken file inside the
    // folder is reported with its full path. A search is used because the log also holds the
    // messages of the second call.
    EXPECT_NE(Messages().find("0:Could not load font ../outside.ttf\n"), std::string::npos) << Messages();
}

TEST_F(ElementsHandlerFonts, ARelativeSizeUnderAChangedModeWarnsAndStillApplies)
{
    // Works on a copy, so the handler's current style stays as it was.
    AppEngine::CSkinUIElementsHandler::STextStyle entry(m_handler.GetTextStyle());
    entry.font.GetDescription().SetSize(12, Graphics::kFontSizeInPoints);
    // The entry's mode has to agree with the unit of its size, so that "cell" below is a real
    // change of mode.
    entry.sizeMode = Graphics::kFontSizeInPoints;
    m_handler.ApplyFontAttributes(
        entry, AppEngine::ReadFontAttributeTexts(TestSupport::MakeAttributes({{"font_size", "+2"}, {"font_size_mode", "cell"}})));
    EXPECT_EQ(Messages(), "1: font_size=+2: mixing font size modes may result in unexpected font size\n");
    // The relative size is added to the bare number, 12 + 2 = 14, without converting points to
    // pixels; this is what the warning is about.
    EXPECT_EQ(entry.font.GetDescription().GetSize(), 14);
    EXPECT_EQ(entry.sizeMode, Graphics::kFontSizeInPixels);
    m_log.Clear();
    m_handler.ApplyFontAttributes(entry, AppEngine::ReadFontAttributeTexts(TestSupport::MakeAttributes(
                                             {{"font_size", "14"}, {"font_size_mode", "character"}})));
    // An absolute size does not build on the inherited one, so there is nothing to mix and no
    // warning.
    EXPECT_EQ(Messages(), "");
}

TEST_F(ElementsHandlerFonts, ATextColourWithoutAHashIsIgnored)
{
    ASSERT_TRUE(m_handler.BeginElementStyle(TestSupport::MakeAttributes({{"text_color", "#102030"}}), false));
    const Core::CColor inherited = m_handler.GetTextColor();
    EXPECT_EQ(inherited.r, 0x10);
    EXPECT_EQ(inherited.b, 0x30);
    ASSERT_TRUE(m_handler.BeginElementStyle(TestSupport::MakeAttributes({{"text_color", "ff0000"}}), false));
    // Without the hash the value is dropped and the colour of the enclosing element, 10 20 30 in
    // hexadecimal, stays; had it been read, red would be ff.
    EXPECT_EQ(m_handler.GetTextColor().r, 0x10);
    EXPECT_EQ(m_handler.GetTextColor().g, 0x20);
    m_handler.EndElementStyle();
    m_handler.EndElementStyle();
}

// An element's style reads each of its attributes as a look-up of that name would: the font,
// size mode, warning, text colour and escapement of each element (each inside the one before)
// are those the readers of single attributes give over the style it inherits. Names that begin
// alike, in another letter case, empty values and elements of many entries included.
TEST_F(ElementsHandlerFonts, AnElementsStyleReadsEachAttributeAsItsLookUpWould)
{
    using SElement = std::vector<std::pair<const char*, const char*>>;
    // The elements are nested in this order, so each row starts from what the rows before it left,
    // and moving a row changes the input of those after it. The row at index 1 is checked against
    // literal values at the end and has to keep its place.
    const std::vector<SElement> elements = {
        {},
        {{"font_face", "Serif"},
         {"font_size", "20"},
         {"font_weight", "bold"},
         {"font_style", "italic"},
         {"text_decoration", "underline"},
         {"font_quality", "no_anti_alias"},
         {"text_color", "#112233"},
         {"font_escapement", "90"}},
        {{"font_size", "big"}, {"font_height", "15"}, {"font_weight", "normal"}},
        {{"font_height", "18"}, {"font_size", "12"}},
        {{"font_size_mode", "cell"}, {"font_size", "150%"}, {"text_decoration", "none"}},
        {{"font_face", ""}, {"font_size", ""}, {"font_height", "-1"}, {"text_color", ""}, {"font_escapement", ""}},
        {{"Font_Size", "30"}, {"FONT_WEIGHT", "bold"}, {"Text_Color", "#ffffff"}, {"font_Escapement", "5"}},
        {{"font_sizes", "40"}, {"font", "x"}, {"fo", "y"}, {"f", "z"}, {"text", "t"}, {"font_size_mode", "character"}},
        {{"a", "1"},
         {"b", "2"},
         {"c", "3"},
         {"d", "4"},
         {"e", "5"},
         {"g", "6"},
         {"h", "7"},
         {"i", "8"},
         {"font_style", "normal"},
         {"font_quality", "cleartype"},
         {"text_color", "#abcdef"},
         {"font_escapement", "45"},
         {"font_height", "9"}},
    };
    std::vector<Containers::CNamedAttributes> sets;
    for (const SElement& element : elements)
        sets.push_back(TestSupport::MakeAttributes(element));
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // The copy is taken before the element begins; afterwards GetTextStyle() would already
        // give the new element's style.
        AppEngine::CSkinUIElementsHandler::STextStyle expected(m_handler.GetTextStyle());
        expected.sizeMode = m_handler.GetTextStyle().sizeMode;
        // Colour and escapement from outside the element serve as the fallback of the look-ups
        // below. The row at index 2, for example, has no text_color and keeps #112233 from the row
        // before.
        const Core::CColor inheritedColor = m_handler.GetTextColor();
        const double inheritedEscapement = m_handler.GetFontEscapement();
        // Limits the message check below to what this one element logs.
        m_log.Clear();
        (void)m_handler.BeginElementStyle(sets[i], false);
        // Applies the same attributes with the readers of single attributes. This comes after
        // BeginElementStyle, so that the pixel scale factor is the one in force inside the
        // element.
        const std::string warning =
            AppEngine::ApplyFontAttributeValues(expected.font.GetDescription(), expected.sizeMode, sets[i],
                                                m_handler.GetPixelScaleFactor(), m_parser.GetCurrentElementName());
        // The reader returns the bare warning text, and the handler logs it as type 1. The row
        // index is printed on a failure to tell which element differed.
        EXPECT_EQ(Messages(), warning.empty() ? "" : "1:" + warning + "\n") << i;
        const Graphics::IFontDescription& font = m_handler.GetTextStyle().font.GetConstDescription();
        const Graphics::IFontDescription& wanted = expected.font.GetConstDescription();
        EXPECT_STREQ(font.GetFaceName(), wanted.GetFaceName()) << i;
        EXPECT_EQ(font.GetSize(), wanted.GetSize()) << i;
        EXPECT_EQ(font.GetSizeUnit(), wanted.GetSizeUnit()) << i;
        EXPECT_EQ(font.GetWeight(), wanted.GetWeight()) << i;
        EXPECT_EQ(font.IsItalic(), wanted.IsItalic()) << i;
        EXPECT_EQ(font.IsUnderline(), wanted.IsUnderline()) << i;
        EXPECT_EQ(font.GetQuality(), wanted.GetQuality()) << i;
        EXPECT_EQ(m_handler.GetTextStyle().sizeMode, expected.sizeMode) << i;
        const Core::CColor color = Containers::GetAttributeColor(sets[i], "text_color", inheritedColor);
        EXPECT_EQ(m_handler.GetTextColor().r, color.r) << i;
        EXPECT_EQ(m_handler.GetTextColor().g, color.g) << i;
        EXPECT_EQ(m_handler.GetTextColor().b, color.b) << i;
        EXPECT_EQ(m_handler.GetFontEscapement(), Containers::GetAttributeDouble(sets[i], "font_escapement", inheritedEscapement))
            << i;
    }
    // The second element's attributes all took (the table's anchor).
    for (std::size_t i = sets.size(); i-- > 2;)
        m_handler.EndElementStyle();
    // The loop only compares two ways of reading with each other. These literals make sure that
    // the attributes had an effect at all and were not ignored by both.
    const Graphics::IFontDescription& second = m_handler.GetTextStyle().font.GetConstDescription();
    EXPECT_STREQ(second.GetFaceName(), "Serif");
    EXPECT_EQ(second.GetWeight(), 700);
    EXPECT_TRUE(second.IsItalic());
    EXPECT_TRUE(second.IsUnderline());
    EXPECT_EQ(m_handler.GetTextColor().g, 0x22);
    EXPECT_EQ(m_handler.GetFontEscapement(), 90.0);
    // Closes the two elements still open.
    m_handler.EndElementStyle();
    m_handler.EndElementStyle();
}

// Most elements set no style of their own and inherit the enclosing one; one that scales sets its
// own even without a font attribute, and each end gives back the style around the element.
TEST_F(ElementsHandlerFonts, AScaledElementWithoutFontAttributesScalesItsFontAndEachEndRestores)
{
    const Containers::CNamedAttributes outer = TestSupport::MakeAttributes({{"font_size", "10"}});
    const Containers::CNamedAttributes plain = TestSupport::MakeAttributes({{"text_color", "#010203"}});
    const Containers::CNamedAttributes scaled = TestSupport::MakeAttributes({{"scaling", "2"}});
    // Asks the handler anew on each call, so it gives the size of the innermost element open at
    // that moment.
    const auto size = [&] { return m_handler.GetTextStyle().font.GetConstDescription().GetSize(); };
    (void)m_handler.BeginElementStyle(outer, false);
    // The later checks are relative to this measured size and do not depend on how "10" is turned
    // into a font size.
    const int outerSize = size();
    (void)m_handler.BeginElementStyle(plain, false);
    EXPECT_EQ(size(), outerSize);
    (void)m_handler.BeginElementStyle(scaled, false);
    // The element has no font attribute, yet the inherited size is doubled by its scaling.
    EXPECT_EQ(size(), 2 * outerSize);
    (void)m_handler.BeginElementStyle(plain, false);
    // The scaling is applied once, where it is given: an element inside inherits the doubled size
    // and does not double it again.
    EXPECT_EQ(size(), 2 * outerSize);
    m_handler.EndElementStyle();
    EXPECT_EQ(size(), 2 * outerSize);
    m_handler.EndElementStyle();
    EXPECT_EQ(size(), outerSize);
    // The innermost open element is now the first plain one, so its own colour is in force along
    // with the unscaled font.
    EXPECT_EQ(m_handler.GetTextColor().b, 0x03);
    m_handler.EndElementStyle();
    EXPECT_EQ(size(), outerSize);
    m_handler.EndElementStyle();
}
