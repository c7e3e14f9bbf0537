// The formula language of skin attributes: numbers, curves and surfaces written as text.
// The builders read the tree this parser makes through node types, child counts and texts only, so
// the tree shape below (operator roots, NEGATE and PARAM imaginary nodes, calls rooted at their name)
// is part of the contract with them.
grammar Formula;

options {
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

tokens {
    PARAM;
    NEGATE;
}

// The whole input must be one expression.
expression
    : logicalExpression EOF!
    ;

// Every binary level nests to the left, the power level included: 2^3^2 is (2^3)^2.
logicalExpression
    : booleanAndExpression (OR^ booleanAndExpression)*
    ;

booleanAndExpression
    : equalityExpression (AND^ equalityExpression)*
    ;

equalityExpression
    : relationalExpression ((EQUALS | NOTEQUALS)^ relationalExpression)*
    ;

relationalExpression
    : additiveExpression ((LTH | LTEQ | GT | GTEQ)^ additiveExpression)*
    ;

additiveExpression
    : multiplicativeExpression ((PLUS | MINUS)^ multiplicativeExpression)*
    ;

multiplicativeExpression
    : powerExpression ((MULT | DIV | MOD)^ powerExpression)*
    ;

powerExpression
    : unaryExpression (POW^ unaryExpression)*
    ;

// One prefix operator at most, applied to a primary expression only: -2^2 is (-2)^2.
unaryExpression
    : primaryExpression
    | NOT^ primaryExpression
    | MINUS primaryExpression -> ^(NEGATE primaryExpression)
    ;

primaryExpression
    : '('! logicalExpression ')'!
    | value
    ;

value
    : INTEGER
    | FLOAT
    | DATETIME
    | BOOLEAN
    | STRING
    | function
    | parameter
    ;

parameter
    : IDENT -> ^(PARAM IDENT)
    ;

// The call's node is the name itself; how many arguments a function takes is the builders' business.
function
    : IDENT '(' (logicalExpression (',' logicalExpression)*)? ')' -> ^(IDENT logicalExpression*)
    ;

// Lexer. Keywords win over identifiers only when the word ends there: "order" and "or." are names.

STRING
    : '\'' (EscapeSequence | ~('\u0000'..'\u001F' | '\'' | '\\'))* '\''
    ;

OR          : '||' | 'or';
AND         : '&&' | 'and';
EQUALS      : '==' | '=';
NOTEQUALS   : '!=' | '<>';
LTH         : '<';
LTEQ        : '<=';
GT          : '>';
GTEQ        : '>=';
PLUS        : '+';
MINUS       : '-';
MULT        : '*';
DIV         : '/';
MOD         : '%';
POW         : '^';
NOT         : '!' | 'not';

INTEGER
    : ('0'..'9')+
    ;

FLOAT
    : ('0'..'9')* '.' ('0'..'9')+
    ;

DATETIME
    : '#' (~'#')* '#'
    ;

BOOLEAN
    : 'true'
    | 'false'
    ;

IDENT
    : ('a'..'z' | 'A'..'Z' | '_' | '$') ('a'..'z' | 'A'..'Z' | '_' | '$' | '0'..'9' | '.' | '[' | ']')*
    ;

fragment EscapeSequence
    : '\\' ('\'' | '\\' | 'n' | 'r' | 't' | UnicodeEscape)
    ;

fragment UnicodeEscape
    : 'u' HexDigit HexDigit HexDigit HexDigit
    ;

fragment HexDigit
    : '0'..'9' | 'A'..'F' | 'a'..'f'
    ;

// One character per token, on the hidden channel: the parser never sees whitespace.
WS
    : (' ' | '\t' | '\n' | '\u000C' | '\r') { $channel = HIDDEN; }
    ;
