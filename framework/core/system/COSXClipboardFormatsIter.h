#pragma once
// Iterates a copy of the clipboard's format list taken when the iterator was
// made. Formats stored under a dynamic type identifier are given by the names
// they were stored with.
#include <string>
#include <vector>

#include "framework/core/containers/IConstValueIterator.h"

namespace Vesk::System {

class COSXClipboardFormatsIter : public Containers::IConstValueIterator<const char*> {
public:
    explicit COSXClipboardFormatsIter(std::vector<std::string> types);

    bool IsEnd() const override { return m_index < 0; }
    // Moves to the end.
    void Reset() override;
    void First() override;
    void Next() override;
    // The current format; "" at the end.
    const char* GetValue() const override;

private:
    void Load();

    std::vector<std::string> m_types;
    int m_index = -1;
    std::string m_current;
};

} // namespace Vesk::System
