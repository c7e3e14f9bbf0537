#pragma once
#include "framework/core/core/CCharString.h"

namespace Vesk::Core {

// Walks the pieces of a string between separator bytes, forwards or backwards. Empty pieces
// are tokens too: k separators give k + 1 tokens; an empty source gives none.
// The source is not copied and must outlive the tokenizer.
class CCharStringTokenizer {
public:
    CCharStringTokenizer(const CCharString& source, char separator);

    void First();
    void Next();
    void Last();
    void Previous();
    void SetEnd();
    bool IsEnd() const { return m_end; }
    const CCharString& GetToken() const { return m_token; }

private:
    void StepForward();
    void StepBackward();
    void SetToken(int from, int length);

    CCharString m_token;
    const CCharString* m_source;
    char m_separator;
    int m_position = 0;
    int m_direction = 0;
    bool m_end = true;
};

} // namespace Vesk::Core
