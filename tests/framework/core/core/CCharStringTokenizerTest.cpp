/*
 * Checks that a separated string yields the same tokens walked from either end. One helper walks
 * from First with Next, the other from Last with Previous, and both collect copies of the tokens,
 * which a table compares with one expected list. A second test turns round in mid-walk, runs off
 * the end and restarts on the same tokenizer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/core/CCharStringTokenizer.h"

using namespace Vesk::Core;

namespace {

std::vector<std::string> Forward(const char* text, char separator)
{
    CCharString source(text);
    CCharStringTokenizer tokenizer(source, separator);
    std::vector<std::string> tokens;
    // The loop stops on IsEnd, not on an empty token, since "p,,q" has an empty token in the
    // middle.
    for (tokenizer.First(); !tokenizer.IsEnd(); tokenizer.Next())
        tokens.emplace_back(tokenizer.GetToken().GetString());
    return tokens;
}

std::vector<std::string> Backward(const char* text, char separator)
{
    CCharString source(text);
    CCharStringTokenizer tokenizer(source, separator);
    std::vector<std::string> tokens;
    for (tokenizer.Last(); !tokenizer.IsEnd(); tokenizer.Previous())
        tokens.emplace_back(tokenizer.GetToken().GetString());
    return tokens;
}

using Tokens = std::vector<std::string>;

} // namespace

TEST(CCharStringTokenizer, ForwardAndBackwardTable)
{
    struct Case {
        const char* text;
        Tokens forward;
    };
    // n separators give n + 1 tokens, so ",," gives three empty ones; the empty text is the
    // exception and gives none.
    const Case cases[] = {
        {"p,,q", {"p", "", "q"}},
        {",p", {"", "p"}},
        {"p,", {"p", ""}},
        {"", {}},
        {"p,q", {"p", "q"}},
        {"pq", {"pq"}},
        {",", {"", ""}},
        {",,", {"", "", ""}},
        {"ab,cd,ef", {"ab", "cd", "ef"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Forward(c.text, ','), c.forward) << '"' << c.text << '"';
        const Tokens reversed(c.forward.rbegin(), c.forward.rend());
        EXPECT_EQ(Backward(c.text, ','), reversed) << '"' << c.text << '"';
    }
}

TEST(CCharStringTokenizer, ChangingDirectionStepsPastCurrentToken)
{
    CCharString source("p,q,r,s");
    CCharStringTokenizer tokenizer(source, ',');
    tokenizer.First();
    tokenizer.Next();
    tokenizer.Next();
    EXPECT_STREQ(tokenizer.GetToken().GetString(), "r");
    // Moving back from r gives q at once, without returning r a second time.
    tokenizer.Previous();
    EXPECT_STREQ(tokenizer.GetToken().GetString(), "q");
    tokenizer.Next();
    EXPECT_STREQ(tokenizer.GetToken().GetString(), "r");
    tokenizer.Next();
    EXPECT_STREQ(tokenizer.GetToken().GetString(), "s");
    tokenizer.Next();
    EXPECT_TRUE(tokenizer.IsEnd());
    EXPECT_TRUE(tokenizer.GetToken().IsEmpty());

    // Last starts a new walk even after the previous one has ended.
    tokenizer.Last();
    EXPECT_STREQ(tokenizer.GetToken().GetString(), "s");
    tokenizer.SetEnd();
    EXPECT_TRUE(tokenizer.IsEnd());
}
