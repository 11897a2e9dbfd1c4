/*
 * Runs CStringTokenizerEnum over short texts split at '/'. Each test joins the tokens it yields
 * and checks them and their count, and checks that nextToken returns the null string once the
 * tokens are used up.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/StringTokenizerEnum.h"

using namespace vexa;

TEST(StringTokenizerEnum, TokensAndEmptyTokens) {
    struct Row {
        const char16_t* text;
        const char* tokens;  // joined by "|", "~" for the null string
        int32_t count;
        int32_t length = -1;
    };
    // An empty token before or between separators comes back as the null string, while a trailing
    // separator adds none. In the last row, the text given with length 4 ends its tokens at the
    // embedded NUL.
    for (const Row& row : {Row{u"a/b", "a|b", 2}, Row{u"a//b", "a|~|b", 3}, Row{u"a/", "a", 1}, Row{u"/b", "~|b", 2},
                           Row{u"", "", 0}, Row{u"abc", "abc", 1}, Row{u"a\0/b", "a", 1, 4}}) {
        CStringTokenizerEnum tokens(String::fromWCharText(row.text, row.length), u'/');
        std::string seen;
        while (tokens.hasMoreElements()) {
            String token = tokens.nextToken();
            if (!seen.empty()) seen += "|";
            seen += token->isNull() ? "~" : token.toUTF8();
        }
        EXPECT_EQ(seen, row.tokens) << String(row.text);
        EXPECT_EQ(tokens.countTokens(), row.count) << String(row.text);
        EXPECT_TRUE(tokens.nextToken()->isNull());
    }
}
