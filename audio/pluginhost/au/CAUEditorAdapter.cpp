/*
 * Finds, opens and tracks the view a hosted Audio Unit supplies through its CocoaUI property.
 * Opening first takes down any earlier view, then looks up the unit's view factories and puts the
 * new view into the parent. Sizes read from the view go through one place that notifies listeners
 * on a change, both on opening and on each idle call. Closing resets the size to 0 by 0 the same
 * way.
 */
#include "audio/pluginhost/au/CAUEditorAdapter.h"

#include <string>
#include <vector>

#include "audio/pluginhost/au/AUExtensionProperties.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;
namespace CF = Platform::CF;

namespace {

// The most view factory classes taken from a unit.
constexpr uint32_t kMaxViewClasses = 64;

} // namespace

// A view controller counts as soon as its property has a size; the CocoaUI information must also
// be read successfully.
bool HasCocoaView(AU::AudioUnit unit)
{
    uint32_t size = 0;
    if (AU::AudioUnitGetPropertyInfo(unit, AU::kAudioUnitProperty_RequestViewController, AU::kAudioUnitScope_Global, 0, &size,
                                     nullptr) == AU::noErr &&
        size != 0)
        return true;
    size = 0;
    if (AU::AudioUnitGetPropertyInfo(unit, AU::kAudioUnitProperty_CocoaUI, AU::kAudioUnitScope_Global, 0, &size, nullptr) !=
            AU::noErr ||
        size == 0 || size > sizeof(void*) * (kMaxViewClasses + 1))
        return false;
    // The extra entry covers a size that isn't a multiple of the pointer size: 20 bytes with
    // 8-byte pointers get 3 entries.
    std::vector<void*> info(size / sizeof(void*) + 1, nullptr);
    uint32_t read = size;
    if (AU::AudioUnitGetProperty(unit, AU::kAudioUnitProperty_CocoaUI, AU::kAudioUnitScope_Global, 0, info.data(), &read) !=
        AU::noErr)
        return false;
    // The property hands over its objects with ownership, so they are released though only their
    // presence mattered.
    for (size_t i = 0; i < read / sizeof(void*); ++i)
        CF::Release(static_cast<CF::CFTypeRef>(info[i]));
    return true;
}

AU::IAUView* CAUEditorAdapter::CreateView()
{
    uint32_t size = 0;
    if (AU::AudioUnitGetPropertyInfo(m_unit, AU::kAudioUnitProperty_CocoaUI, AU::kAudioUnitScope_Global, 0, &size, nullptr) !=
            AU::noErr ||
        size < 2 * sizeof(void*) || size > sizeof(void*) * (kMaxViewClasses + 1))
        return nullptr;
    std::vector<CF::CFTypeRef> info(size / sizeof(void*), nullptr);
    uint32_t read = static_cast<uint32_t>(info.size() * sizeof(void*));
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_CocoaUI, AU::kAudioUnitScope_Global, 0, info.data(), &read) !=
        AU::noErr)
        return nullptr;
    info.resize(read / sizeof(void*));
    std::string bundlePath;
    auto* url = CF::CFCast<CF::CFURL>(info.empty() ? nullptr : info[0]);
    AU::IAUView* view = nullptr;
    if (url && CF::URLCopyPOSIXPath(url, bundlePath)) {
        // Entry 0 is the bundle's URL and the rest are class names. An unregistered class or a
        // factory that gives no view moves on to the next.
        for (size_t i = 1; i < info.size() && !view; ++i) {
            std::string className = CF::StringGetUTF8(CF::CFCast<CF::CFString>(info[i]));
            if (AU::AUViewFactoryProc factory = AU::AUViewFactoryLookup(bundlePath.c_str(), className.c_str()))
                view = factory(m_unit, m_size.width, m_size.height);
        }
    }
    // Released only now, after the path and class names were copied into strings.
    for (CF::CFTypeRef item : info)
        CF::Release(item);
    return view;
}

void CAUEditorAdapter::StoreSize(int32_t width, int32_t height)
{
    if (m_size.width == width && m_size.height == height)
        return;
    // Stored before notifying, so a listener calling GetSize gets the new size.
    m_size = {width, height};
    m_sizeEvents.Notify();
}

bool CAUEditorAdapter::Open(void* parentView)
{
    Close();
    m_parent = static_cast<AU::IAUParentView*>(parentView);
    if (!m_parent)
        return false;
    m_view = CreateView();
    if (!m_view)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    m_view->GetNativeSize(width, height);
    StoreSize(width, height);
    m_parent->AddSubview(m_view);
    return true;
}

void CAUEditorAdapter::Close()
{
    m_parent = nullptr;
    if (AU::IAUView* view = m_view) {
        // Cleared before the view is removed, so that code run by the removal already finds the
        // editor closed.
        m_view = nullptr;
        view->RemoveFromSuperview();
    }
    StoreSize(0, 0);
}

bool CAUEditorAdapter::ApplyZoom(double factor)
{
    if (m_extensionVersion <= 0)
        return false;
    return AU::AudioUnitSetProperty(m_unit, kTarnwickAUExtensionBase + kAUExtensionZoom, AU::kAudioUnitScope_Global, 0, &factor,
                                    sizeof factor) == AU::noErr;
}

void CAUEditorAdapter::Idle()
{
    if (!m_autoResize || !m_view)
        return;
    // Otherwise the parent could resize the view along with itself, and the size read below would
    // no longer be the view's own choice.
    if (m_parent)
        m_parent->SetAutoresizesSubviews(false);
    int32_t width = 0;
    int32_t height = 0;
    m_view->GetNativeSize(width, height);
    StoreSize(width, height);
}

} // namespace Vesk::Audio::AUHost
