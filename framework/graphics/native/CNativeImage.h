#pragma once

#include <cstdint>
#include <functional>

namespace Vesk::Graphics {

// Our stand-in for a platform image: a read-only view of pixel memory in one of the bitmap
// formats, with a release callback run when the image is deleted (it gives the memory back to
// whoever lent it). Used by one thread at a time; the memory's owner keeps it alive.
class CNativeImage {
public:
    CNativeImage(int width, int height, int bitsPerComponent, int bitsPerPixel, int bytesPerRow, int bitmapInfo,
                 const std::uint8_t* data, std::function<void()> release)
        : m_width(width), m_height(height), m_bitsPerComponent(bitsPerComponent), m_bitsPerPixel(bitsPerPixel),
          m_bytesPerRow(bytesPerRow), m_bitmapInfo(bitmapInfo), m_data(data), m_release(std::move(release))
    {
    }
    ~CNativeImage()
    {
        if (m_release)
            m_release();
    }
    CNativeImage(const CNativeImage&) = delete;
    CNativeImage& operator=(const CNativeImage&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitsPerComponent() const { return m_bitsPerComponent; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    int GetBytesPerRow() const { return m_bytesPerRow; }
    int GetBitmapInfo() const { return m_bitmapInfo; }
    const std::uint8_t* GetData() const { return m_data; }

private:
    int m_width;
    int m_height;
    int m_bitsPerComponent;
    int m_bitsPerPixel;
    int m_bytesPerRow;
    int m_bitmapInfo;
    const std::uint8_t* m_data;
    std::function<void()> m_release;
};

} // namespace Vesk::Graphics
