#include "framework/math/grammar/CFormulaParse.h"

#include <cstdio>
#include <cstring>
#include <new>

// The generated headers define every token type as a macro (OR, NOT, MINUS ...): they stay in this unit.
#include "framework/math/grammar/FormulaLexer.h"
#include "framework/math/grammar/FormulaParser.h"

namespace Vesk::Math {

namespace {

// Room the runtime reserves up front in the lexer's, the token stream's and the parser's vectors.
constexpr ANTLR3_UINT32 kSizeHint = 1025;

// The generator names the literal tokens of the grammar by their types: "(" and ")" are its first two.
constexpr ANTLR3_UINT32 kOpenToken = T__31;
constexpr ANTLR3_UINT32 kCloseToken = T__32;

// The tokens' parentheses nested as the parser would see them (those inside string and date literals
// are not tokens), in one pass.
EFormulaRefusal ScanParentheses(pANTLR3_VECTOR tokens)
{
    int depth = 0;
    const ANTLR3_UINT32 count = tokens->size(tokens);
    for (ANTLR3_UINT32 i = 0; i < count; ++i) {
        const auto token = static_cast<pANTLR3_COMMON_TOKEN>(tokens->get(tokens, i));
        const ANTLR3_UINT32 type = token->getType(token);
        if (type == kOpenToken && ++depth > kMaxFormulaNesting)
            return EFormulaRefusal::TooDeep;
        if (type == kCloseToken && --depth < 0)
            return EFormulaRefusal::Unbalanced;
    }
    return depth == 0 ? EFormulaRefusal::None : EFormulaRefusal::Unbalanced;
}

// The runtime recovers from a token that fails inside a match (the second character of "&&" or "||"
// missing) twice, once in the match and once more in the token loop, so a lone "&" lost the two
// characters after it. The rule is one recovery per failed token: the characters the token consumed
// and one more are dropped.
struct SLexerRecovery {
    void (*recover)(pANTLR3_LEXER lexer) = nullptr;
    ANTLR3_MARKER recoveredToken = -1;
};

void RecoverOncePerToken(pANTLR3_LEXER lexer)
{
    auto& recovery = *static_cast<SLexerRecovery*>(lexer->rec->state->userp);
    const ANTLR3_MARKER token = lexer->rec->state->tokenStartCharIndex;
    if (recovery.recoveredToken == token)
        return;
    recovery.recoveredToken = token;
    recovery.recover(lexer);
}

} // namespace

struct CFormulaParse::Objects {
    SLexerRecovery recovery;
    pANTLR3_INPUT_STREAM input = nullptr;
    pFormulaLexer lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    pFormulaParser parser = nullptr;
};

CFormulaParse::CFormulaParse(const char* text)
{
    if (text == nullptr)
        return;
    // Never reads past the first character beyond the limit, however long the text.
    const std::size_t length = ::strnlen(text, kMaxFormulaLength + 1);
    if (length > kMaxFormulaLength) {
        m_refusal = EFormulaRefusal::TooLong;
        ReportRefusal(m_refusal);
        return;
    }
    m_objects = new Objects();
    if (!OpenTokens(text, length) || !CheckParentheses())
        return;
    Objects& o = *m_objects;
    o.parser = FormulaParserNewSSD(o.tokens, nullptr);
    if (o.parser == nullptr)
        return;
    const FormulaParser_expression_return result = o.parser->expression(o.parser);
    m_root = result.tree;
    m_syntaxErrors = o.parser->pParser->rec->getNumberOfSyntaxErrors(o.parser->pParser->rec);
}

bool CFormulaParse::OpenTokens(const char* text, std::size_t length)
{
    Objects& o = *m_objects;
    const auto chars = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text));
    o.input = antlr3StringStreamNew(chars, ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(length), chars);
    if (o.input == nullptr)
        return false;
    o.lexer = FormulaLexerNewSSD(o.input, nullptr);
    if (o.lexer == nullptr)
        return false;
    const pANTLR3_LEXER lexer = o.lexer->pLexer;
    o.recovery.recover = lexer->recover;
    lexer->rec->state->userp = &o.recovery;
    lexer->recover = &RecoverOncePerToken;
    o.tokens = antlr3CommonTokenStreamSourceNew(kSizeHint, TOKENSOURCE(o.lexer));
    return o.tokens != nullptr;
}

bool CFormulaParse::CheckParentheses()
{
    // The token stream lexes the whole text on this first request; the parser reads the same buffer.
    const pANTLR3_VECTOR tokens = m_objects->tokens->getTokens(m_objects->tokens);
    if (tokens == nullptr)
        return false;
    m_refusal = ScanParentheses(tokens);
    if (m_refusal == EFormulaRefusal::None)
        return true;
    ReportRefusal(m_refusal);
    return false;
}

void CFormulaParse::ReportRefusal(EFormulaRefusal refusal)
{
    switch (refusal) {
    case EFormulaRefusal::TooLong:
        std::fprintf(stderr, "formula refused: the text is longer than %zu characters\n", kMaxFormulaLength);
        break;
    case EFormulaRefusal::TooDeep:
        std::fprintf(stderr, "formula refused: more than %d parentheses are open at once\n", kMaxFormulaNesting);
        break;
    case EFormulaRefusal::Unbalanced: std::fprintf(stderr, "formula refused: a parenthesis is not matched\n"); break;
    case EFormulaRefusal::TreeTooDeep:
        std::fprintf(stderr, "formula refused: operations are nested more than %d levels deep\n", kMaxFormulaTreeDepth);
        break;
    case EFormulaRefusal::None: break;
    }
}

CFormulaParse::~CFormulaParse()
{
    if (m_objects == nullptr)
        return;
    Objects& o = *m_objects;
    // The parser's tree adaptor owns every node: freeing the parser frees the tree.
    if (o.parser != nullptr)
        o.parser->free(o.parser);
    if (o.tokens != nullptr)
        o.tokens->free(o.tokens);
    if (o.lexer != nullptr)
        o.lexer->free(o.lexer);
    if (o.input != nullptr)
        o.input->close(o.input);
    delete m_objects;
}

EFormulaToken CFormulaParse::GetToken(Node node)
{
    if (node == nullptr)
        return EFormulaToken::Invalid;
    switch (node->getType(node)) {
    case PARAM: return EFormulaToken::Param;
    case NEGATE: return EFormulaToken::Negate;
    case STRING: return EFormulaToken::String;
    case OR: return EFormulaToken::Or;
    case AND: return EFormulaToken::And;
    case EQUALS: return EFormulaToken::Equals;
    case NOTEQUALS: return EFormulaToken::NotEquals;
    case LTH: return EFormulaToken::Lth;
    case LTEQ: return EFormulaToken::Lteq;
    case GT: return EFormulaToken::Gt;
    case GTEQ: return EFormulaToken::Gteq;
    case PLUS: return EFormulaToken::Plus;
    case MINUS: return EFormulaToken::Minus;
    case MULT: return EFormulaToken::Mult;
    case DIV: return EFormulaToken::Div;
    case MOD: return EFormulaToken::Mod;
    case POW: return EFormulaToken::Pow;
    case NOT: return EFormulaToken::Not;
    case INTEGER: return EFormulaToken::Integer;
    case FLOAT: return EFormulaToken::Float;
    case DATETIME: return EFormulaToken::DateTime;
    case BOOLEAN: return EFormulaToken::Boolean;
    case IDENT: return EFormulaToken::Ident;
    default: return EFormulaToken::Invalid;
    }
}

int CFormulaParse::GetChildCount(Node node)
{
    return node == nullptr ? 0 : static_cast<int>(node->getChildCount(node));
}

CFormulaParse::Node CFormulaParse::GetChild(Node node, int index)
{
    if (node == nullptr || index < 0)
        return nullptr;
    return static_cast<Node>(node->getChild(node, static_cast<ANTLR3_UINT32>(index)));
}

const char* CFormulaParse::GetText(Node node)
{
    if (node == nullptr)
        return nullptr;
    const pANTLR3_STRING text = node->getText(node);
    return text == nullptr ? nullptr : reinterpret_cast<const char*>(text->chars);
}

const char* CFormulaParse::GetTokenName(Node node)
{
    static const char* const kNames[] = {"<invalid>", "PARAM", "NEGATE", "STRING",  "OR",    "AND",      "EQUALS",  "NOTEQUALS",
                                         "LTH",       "LTEQ",  "GT",     "GTEQ",    "PLUS",  "MINUS",    "MULT",    "DIV",
                                         "MOD",       "POW",   "NOT",    "INTEGER", "FLOAT", "DATETIME", "BOOLEAN", "IDENT"};
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<int>(EFormulaToken::Ident) + 1);
    return kNames[static_cast<int>(GetToken(node))];
}

} // namespace Vesk::Math
