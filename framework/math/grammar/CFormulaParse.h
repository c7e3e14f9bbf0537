#pragma once
#include <cstddef>

// The runtime's tree node (a C struct); the builders see it only through the accessors below.
struct ANTLR3_BASE_TREE_struct;

namespace Vesk::Math {

// Limits on formula text, far beyond any formula a skin writes (a line or two). They keep outside text
// from exhausting the stack or the time of a build: the generated parser recurses through every
// grammar level for each open parenthesis, and its recovery from a missing ")" costs as much as the
// nesting is deep; the builders, and the objects they make, recurse once per level of the tree.
// The longest text parsed, in characters (bytes).
inline constexpr std::size_t kMaxFormulaLength = 4096;
// The most parentheses open at once, those of calls included.
inline constexpr int kMaxFormulaNesting = 64;
// The most levels a builder walks from the root to a leaf: operations inside operations, however
// written (1+1+1 is three levels, as is 1+(1+1); parentheses add none, a name is one).
inline constexpr int kMaxFormulaTreeDepth = 256;

// Why a formula was refused. The parse refuses text before the generated parser sees it; the builders
// refuse a tree too deep to walk.
enum class EFormulaRefusal {
    None,
    TooLong,     // more than kMaxFormulaLength characters
    TooDeep,     // more than kMaxFormulaNesting parentheses open at once
    Unbalanced,  // a ")" with no "(" open, or a "(" never closed
    TreeTooDeep, // more than kMaxFormulaTreeDepth levels (refused by the builders)
};

// Node types of the formula syntax tree, by name. The generator numbers its token types its own way;
// code outside the parse refers to them through these names only.
enum class EFormulaToken {
    Invalid, // an error node, or a type the builders do not know
    Param,
    Negate,
    String,
    Or,
    And,
    Equals,
    NotEquals,
    Lth,
    Lteq,
    Gt,
    Gteq,
    Plus,
    Minus,
    Mult,
    Div,
    Mod,
    Pow,
    Not,
    Integer,
    Float,
    DateTime,
    Boolean,
    Ident,
};

// One parse of one formula: the character stream over the caller's text (read in place, not copied;
// the text is also the stream's name in error messages), the generated lexer, a buffered token stream
// and the generated parser with the common tree adaptor, each made for this parse alone and freed by
// the destructor, parser first. Syntax and lexical errors are written to the standard error stream
// by the runtime; a tree is usable only when GetSyntaxErrorCount is 0. Parses on several threads at
// once are independent. Before the parser runs, the text is refused when it is longer than
// kMaxFormulaLength, and its tokens when they nest parentheses deeper than kMaxFormulaNesting or leave
// one unmatched; the reason is written to the standard error stream and the parse has no tree.
class CFormulaParse {
public:
    using Node = ANTLR3_BASE_TREE_struct*;

    // text: NUL-terminated, unchanged until this object is destroyed. A null text and a refused text
    // parse nothing and count one syntax error.
    explicit CFormulaParse(const char* text);
    ~CFormulaParse();
    CFormulaParse(const CFormulaParse&) = delete;
    CFormulaParse& operator=(const CFormulaParse&) = delete;

    // The root of the tree (owned by the parse; lives until the destructor), or null.
    Node GetRoot() const { return m_root; }
    // The syntax errors the parser counted; lexical errors are not part of it.
    unsigned GetSyntaxErrorCount() const { return m_syntaxErrors; }
    // Why the text was refused before parsing; None when it was parsed (or was null).
    EFormulaRefusal GetRefusal() const { return m_refusal; }
    // Writes "formula refused: " and the reason, with the limit passed, to the standard error stream,
    // where the runtime writes the syntax errors. Nothing for None.
    static void ReportRefusal(EFormulaRefusal refusal);

    // The four reads the builders make of a node.
    static EFormulaToken GetToken(Node node);
    static int GetChildCount(Node node);
    static Node GetChild(Node node, int index);
    // The node's text (NUL-terminated, owned by the tree), or null.
    static const char* GetText(Node node);
    // The name of the node's type ("POW", "PARAM"; "<invalid>" for an error node), for messages and tests.
    static const char* GetTokenName(Node node);

private:
    struct Objects;

    // Creates the character stream, the lexer and the token stream over the text of that length.
    bool OpenTokens(const char* text, std::size_t length);
    // Lexes the whole text and checks its parentheses: false when the parser must not run (then a
    // refusal has been set and reported, or the runtime failed).
    bool CheckParentheses();

    Objects* m_objects = nullptr;
    Node m_root = nullptr;
    unsigned m_syntaxErrors = 1;
    EFormulaRefusal m_refusal = EFormulaRefusal::None;
};

} // namespace Vesk::Math
