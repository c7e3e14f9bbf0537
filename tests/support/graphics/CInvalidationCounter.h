#pragma once
// A listener for a graphics object's invalidate event that counts the invalidations into an int
// the test owns.
#include "framework/core/core/C2DRectangle.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::TestSupport {

class CInvalidationCounter : public Core::TIArgCommand<const Core::C2DRectangle&> {
public:
    explicit CInvalidationCounter(int& count) : m_count(count) {}
    void Execute(const Core::C2DRectangle&) override { ++m_count; }

private:
    int& m_count;
};

} // namespace Vesk::TestSupport
