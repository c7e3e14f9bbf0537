#pragma once
// Test data for drag and drop: a type list, a provider writing four bytes under one type (and
// counting how often it was asked) and a receiver keeping what it read.
#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/core/IConstBuffer.h"
#include "framework/core/system/IClipboard.h"
#include "framework/gui/input/IClipboardDataProvider.h"
#include "framework/gui/input/IClipboardDataReceiver.h"
#include <memory>
#include <string>
#include <vector>

namespace Vesk::TestSupport {

class CTypeList : public Containers::IConstValueIterator<const char*> {
public:
    explicit CTypeList(std::vector<const char*> types) : m_types(std::move(types)) {}
    bool IsEnd() const override { return m_at >= m_types.size(); }
    void Reset() override { m_at = m_types.size(); }
    void First() override { m_at = 0; }
    void Next() override { ++m_at; }
    const char* GetValue() const override { return m_types[m_at]; }

private:
    std::vector<const char*> m_types;
    size_t m_at = 0;
};

constexpr const char* kDragTestType = "lumbra-test-data";

// Writes "abcd" under the test type.
class CTestDataProvider : public GUI::IClipboardDataProvider {
public:
    Containers::IConstValueIterator<const char*>* CreateTypesIterator() override { return new CTypeList({kDragTestType}); }
    bool ProvideData(System::IClipboard& clipboard, const char* type) override
    {
        ++provided;
        return clipboard.SetData("abcd", 4, type);
    }
    int provided = 0;
};

// Takes the test type and keeps what it read, by the size the clipboard gave.
class CTestDataReceiver : public GUI::IClipboardDataReceiver {
public:
    Containers::IConstValueIterator<const char*>* CreateTypesIterator() override { return new CTypeList({kDragTestType}); }
    bool CanReceive(System::IClipboard& clipboard) override { return clipboard.HasFormat(kDragTestType); }
    bool Receive(System::IClipboard& clipboard) override
    {
        std::unique_ptr<Core::IConstBuffer> buffer{clipboard.GetData(kDragTestType)};
        if (!buffer)
            return false;
        received.assign(static_cast<const char*>(buffer->GetData()), static_cast<size_t>(buffer->GetSize()));
        return true;
    }
    std::string received;
};

} // namespace Vesk::TestSupport
