#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/graphics/ISharedBitmap.h"

#include <memory>

namespace Vesk::Graphics {

// Lends another manager's shared bitmap: every bitmap operation forwards to it. Shares of a proxy
// share one record with a plain count: they are made and deleted on one thread or under the
// manager's lock.
class CSharedBitmapProxy : public virtual ISharedBitmap {
public:
    // Takes over the bitmap in a new record (count 1).
    explicit CSharedBitmapProxy(ISharedBitmap* bitmap);
    ~CSharedBitmapProxy() override;
    CSharedBitmapProxy(const CSharedBitmapProxy&) = delete;
    CSharedBitmapProxy& operator=(const CSharedBitmapProxy&) = delete;

    CBitmapContext* GetNativeBitmap() const override { return m_record->bitmap->GetNativeBitmap(); }
    Core::C2DSize GetSize() const override { return m_record->bitmap->GetSize(); }
    int GetBitsPerPixel() const override { return m_record->bitmap->GetBitsPerPixel(); }
    const void* GetBits() const override { return static_cast<const IBitmap&>(*m_record->bitmap).GetBits(); }
    void* GetBits() override { return m_record->bitmap->GetBits(); }
    IDrawSurface* CreateSurface() override { return m_record->bitmap->CreateSurface(); }
    IDrawSurface* CreateSurface() const override { return static_cast<const IBitmap&>(*m_record->bitmap).CreateSurface(); }
    void Clear() override { m_record->bitmap->Clear(); }
    ISharedImage* CreateImage() override { return m_record->bitmap->CreateImage(); }
    IRGBPixelAccess* CreatePixelAccess() override { return m_record->bitmap->CreatePixelAccess(); }
    IRGBPixelAccess* CreatePixelAccess() const override
    {
        return static_cast<const IBitmap&>(*m_record->bitmap).CreatePixelAccess();
    }
    ISharedBitmap* Share() override;
    ISharedBitmap* Share() const override;
    int GetRefCount() const override { return m_record->count; }

private:
    struct Record {
        Core::CEventProvider changed;
        std::unique_ptr<ISharedBitmap> bitmap;
        int count = 1;
    };
    explicit CSharedBitmapProxy(Record* record) : m_record(record) {}

    Record* m_record;
};

} // namespace Vesk::Graphics
