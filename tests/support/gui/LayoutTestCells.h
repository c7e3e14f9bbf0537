#pragma once
// Small pieces for layout tests: a leaf cell of a given size (a group whose size is its explicit
// size) and a counter of an event's notifications.
#include <memory>

#include "framework/core/events/IEventProvider.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::TestSupport {

// A cell of the size it is given as its explicit size (no children) that shows its origin.
class CLayoutLeaf : public Layout::CGroupLayoutCell {
public:
    CLayoutLeaf(int width, int height) : CGroupLayoutCell(width, height, 0, 0, 0, Layout::kVertical) { SetAutoSize(false); }
    [[nodiscard]] Core::C2DRealPoint GetOrigin() const { return m_origin; }
};

inline CLayoutLeaf* NewLayoutLeaf(int width, int height)
{
    return new CLayoutLeaf(width, height);
}

class CNotificationCounter {
public:
    explicit CNotificationCounter(Core::IEventProvider& provider) : m_provider(provider), m_command([this] { ++m_count; })
    {
        m_provider.AddListenerRef(m_command);
    }
    ~CNotificationCounter() { m_provider.RemoveListenerRef(m_command); }
    CNotificationCounter(const CNotificationCounter&) = delete;
    CNotificationCounter& operator=(const CNotificationCounter&) = delete;
    [[nodiscard]] int Count() const { return m_count; }
    void Reset() { m_count = 0; }

private:
    Core::IEventProvider& m_provider;
    CFunctionCommand m_command;
    int m_count = 0;
};

} // namespace Vesk::TestSupport
