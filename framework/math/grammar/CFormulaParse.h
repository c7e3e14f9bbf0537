#pragma once

// The runtime's tree node (a C struct); the builders see it only through the accessors below.
struct ANTLR3_BASE_TREE_struct;

namespace Vesk::Math {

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
// once are independent.
class CFormulaParse {
public:
    using Node = ANTLR3_BASE_TREE_struct*;

    // text: NUL-terminated, unchanged until this object is destroyed. A null text parses nothing and
    // counts one syntax error.
    explicit CFormulaParse(const char* text);
    ~CFormulaParse();
    CFormulaParse(const CFormulaParse&) = delete;
    CFormulaParse& operator=(const CFormulaParse&) = delete;

    // The root of the tree (owned by the parse; lives until the destructor), or null.
    Node GetRoot() const { return m_root; }
    // The syntax errors the parser counted; lexical errors are not part of it.
    unsigned GetSyntaxErrorCount() const { return m_syntaxErrors; }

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
    Objects* m_objects = nullptr;
    Node m_root = nullptr;
    unsigned m_syntaxErrors = 1;
};

} // namespace Vesk::Math
