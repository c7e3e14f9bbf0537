#pragma once
// What differs between the four kinds of value that capture-object factories carry (texts,
// curves, surfaces, custom properties): the copy a factory makes and hands out, its deletion,
// the equality that decides a change, the text form, and the reference-counted item that holds
// one value for readers on other threads.

#include <cstring>
#include <type_traits>
#include <utility>

#include "framework/core/core/MTRefCountItem.h"
#include "framework/core/core/OwnedPtr.h"
#include "framework/core/core/TIValueFactory.h"
#include "framework/datamodel/TCaptureObjectKind.h"
#include "framework/datamodel/ValueText.h"

namespace Vesk::Audio::Plugin {

// The holding policy of a text item: a new[] text (null allowed) deleted with the item.
class COwnedText {
public:
    explicit COwnedText(char* text) : m_text(text) {}
    COwnedText(const COwnedText&) = delete;
    COwnedText& operator=(const COwnedText&) = delete;
    ~COwnedText() { delete[] m_text; }
    const char* GetString() const { return m_text; }

private:
    char* m_text;
};

template <class IConstInfo>
struct TFactoryValueKind {
    using Kind = DataModel::TCaptureObjectKind<IConstInfo>;
    using T = typename Kind::Value;
    using Copy = typename Core::TValueFactoryCopy<T>::Type;
    static constexpr bool kIsText = std::is_same_v<T, const char*>;
    using Stored = std::conditional_t<kIsText, const char*, const std::remove_pointer_t<Copy>*>;
    using Holder = std::conditional_t<kIsText, COwnedText, Core::OwnedPtr<const std::remove_pointer_t<Copy>>>;
    using Item = Core::MTRefCountItem<T, Holder>;

    [[nodiscard]] static Copy MakeCopy(T value)
    {
        if constexpr (kIsText) {
            if (value == nullptr)
                return nullptr;
            const std::size_t size = std::strlen(value) + 1;
            char* copy = new char[size];
            std::memcpy(copy, value, size);
            return copy;
        } else {
            return value.Clone();
        }
    }
    static void Free(Copy copy)
    {
        if constexpr (kIsText)
            delete[] copy;
        else
            delete copy;
    }
    [[nodiscard]] static Stored ToStored(T value)
    {
        if constexpr (kIsText)
            return value;
        else
            return &value;
    }
    [[nodiscard]] static T FromStored(Stored stored)
    {
        if constexpr (kIsText)
            return stored;
        else
            return *stored;
    }
    // The kind's equality: texts by content (two nulls equal), functions by identity, custom
    // properties by the stored value's own test; nothing stored equals nothing but a null text.
    [[nodiscard]] static bool Equals(Stored stored, T value) { return typename Kind::Equal()(stored, value); }
    [[nodiscard]] static char* Text(const IConstInfo& info, T value)
    {
        if constexpr (kIsText)
            return DataModel::CopyStringValueText(info, value);
        else
            return Kind::ValueText(info, value);
    }
    // A new item (count 1) that takes the copy over.
    [[nodiscard]] static Core::IRefCountItem<T>* Wrap(Copy copy) { return new Item(copy); }
};

} // namespace Vesk::Audio::Plugin
