#include "framework/core/serialization/CObjectClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/system/CClipboard.h"

using namespace Vesk::Serialization;
using Vesk::Platform::AppKit::CPasteboard;

namespace {

class IClipTestShape : public virtual ITypeSerializable {
public:
    static constexpr const char* InterfaceId = "{7C1B0000-0000-4aaa-9000-00000000c11p}";
};

class IClipTestOther {
public:
    static constexpr const char* InterfaceId = "{7C1B0000-0000-4aaa-9000-00000000c0th}";
    virtual ~IClipTestOther() = default;
};

class CClipTestSquare : public IClipTestShape {
public:
    static constexpr const char* ClassId = "{5A0C0000-0000-4bbb-A000-00000000c5qr}";
    int side = 0;
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("side", side); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("side", side); }
};

// Registered once for the whole test program, as a class's static registration would.
const bool gRegistered =
    Vesk::Runtime::RegisterClass(CClipTestSquare::ClassId, IClipTestShape::InterfaceId,
                                 &Vesk::Runtime::TObjectFactory<CClipTestSquare, IClipTestShape>::GetInstance());

class CObjectClipboardTest : public testing::Test {
protected:
    CObjectClipboardTest() : m_board(new CPasteboard), m_clipboard(m_board), m_objects(&m_clipboard)
    {
        Vesk::Platform::CF::Release(m_board);
    }

    std::string Data(const std::string& format)
    {
        std::unique_ptr<Vesk::Core::IConstBuffer> data(m_clipboard.GetData(format.c_str()));
        return data ? std::string(static_cast<const char*>(data->GetData()), static_cast<size_t>(data->GetSize())) : "<none>";
    }

    CPasteboard* m_board;
    Vesk::System::CClipboard m_clipboard;
    CObjectClipboard m_objects;
};

const std::string kSquareFormat = std::string("_TarnwickAudio_-[PluginName]-") + CClipTestSquare::ClassId;

} // namespace

TEST_F(CObjectClipboardTest, CopyWritesTheExactFormatAndData)
{
    ASSERT_TRUE(gRegistered);
    CClipTestSquare square;
    square.side = 12;
    ASSERT_TRUE(m_objects.Copy(square, nullptr, "PluginName"));
    EXPECT_TRUE(m_clipboard.HasFormat(kSquareFormat.c_str()));
    const std::string expected = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ClipboardData DataType=\"") +
                                 CClipTestSquare::ClassId + "\"><Data side=\"12\"/></ClipboardData>";
    const std::string data = Data(kSquareFormat);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.back(), '\0');
    EXPECT_EQ(data.substr(0, data.size() - 1), expected) << "the document's text, then one NUL";

    Vesk::Core::CCharString built;
    CObjectClipboard::BuildClipboardType("kind", "Name", built);
    EXPECT_STREQ(built.GetString(), "_TarnwickAudio_-[Name]-kind");
}

TEST_F(CObjectClipboardTest, CanPasteAndPasteMatchKindNameAndInterface)
{
    CClipTestSquare square;
    square.side = 5;
    ASSERT_TRUE(m_objects.Copy(square, nullptr, "PluginName"));

    EXPECT_TRUE(m_objects.CanPaste(nullptr, nullptr));
    EXPECT_TRUE(m_objects.CanPaste(nullptr, "PluginName"));
    EXPECT_FALSE(m_objects.CanPaste(nullptr, "Other"));
    EXPECT_TRUE(m_objects.CanPaste(CClipTestSquare::ClassId, "PluginName"));
    // An interface the copied class is registered for.
    EXPECT_TRUE(m_objects.CanPaste(IClipTestShape::InterfaceId, "PluginName"));
    EXPECT_FALSE(m_objects.CanPaste(IClipTestOther::InterfaceId, "PluginName"));

    CClipTestSquare pasted;
    EXPECT_FALSE(m_objects.Paste(pasted, nullptr, "Other"));
    EXPECT_EQ(pasted.side, 0);
    EXPECT_TRUE(m_objects.Paste(pasted, IClipTestShape::InterfaceId, "PluginName"));
    EXPECT_EQ(pasted.side, 5);
}

TEST_F(CObjectClipboardTest, CanPasteAsAndCreatePasteObject)
{
    // Copied under an interface identifier as kind: the stored "DataType" decides.
    CClipTestSquare square;
    square.side = 9;
    m_clipboard.SetData("x", 1, "_TarnwickAudio_-[Shapes]-unreadable"); // another object format first
    ASSERT_TRUE(m_objects.Copy(square, IClipTestShape::InterfaceId, "Shapes"));
    m_clipboard.SetData("y", 1, "_TarnwickAudio_-[Shapes]-later");
    EXPECT_TRUE(m_objects.CanPasteAs(IClipTestShape::InterfaceId, "Shapes"));
    EXPECT_FALSE(m_objects.CanPasteAs(IClipTestShape::InterfaceId, "Other"));
    EXPECT_FALSE(m_objects.CanPasteAs(IClipTestOther::InterfaceId, "Shapes"));

    std::unique_ptr<IClipTestShape> made(
        static_cast<IClipTestShape*>(m_objects.CreatePasteObject(IClipTestShape::InterfaceId, "Shapes")));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeId(), CClipTestSquare::ClassId);
    ASSERT_TRUE(m_objects.Paste(*made, IClipTestShape::InterfaceId, "Shapes"));
    EXPECT_EQ(static_cast<CClipTestSquare&>(*made).side, 9);
    EXPECT_EQ(m_objects.CreatePasteObject(IClipTestOther::InterfaceId, "Shapes"), nullptr);
}

TEST_F(CObjectClipboardTest, ObjectsCopiedWithoutClassCannotBeCreated)
{
    CClipTestSquare square;
    square.side = 3;
    const ISerialize& plain = square;
    ASSERT_TRUE(m_objects.Copy(plain, IClipTestShape::InterfaceId, "Shapes"));
    const std::string data = Data(std::string("_TarnwickAudio_-[Shapes]-") + IClipTestShape::InterfaceId);
    EXPECT_EQ(data.find("DataType"), std::string::npos);
    EXPECT_TRUE(m_objects.CanPaste(IClipTestShape::InterfaceId, "Shapes"));
    EXPECT_FALSE(m_objects.CanPasteAs(IClipTestShape::InterfaceId, "Shapes"));
    EXPECT_EQ(m_objects.CreatePasteObject(IClipTestShape::InterfaceId, "Shapes"), nullptr);
    CClipTestSquare pasted;
    EXPECT_TRUE(m_objects.Paste(pasted, IClipTestShape::InterfaceId, "Shapes"));
    EXPECT_EQ(pasted.side, 3);
}

TEST_F(CObjectClipboardTest, BrokenDataPastesNothing)
{
    // No NUL, not XML, and bytes after the NUL that must not be read.
    const std::string format = std::string("_TarnwickAudio_-[N]-") + CClipTestSquare::ClassId;
    m_clipboard.SetData("<ClipboardData", 14, format.c_str());
    CClipTestSquare pasted;
    EXPECT_TRUE(m_objects.CanPaste(nullptr, "N"));
    EXPECT_FALSE(m_objects.Paste(pasted, nullptr, "N"));
    EXPECT_EQ(m_objects.CreatePasteObject(IClipTestShape::InterfaceId, "N"), nullptr);

    const char withTail[] = "<ClipboardData><Data side=\"4\"/></ClipboardData>\0<garbage";
    m_clipboard.SetData(withTail, sizeof withTail - 1, format.c_str());
    EXPECT_TRUE(m_objects.Paste(pasted, nullptr, "N"));
    EXPECT_EQ(pasted.side, 4);

    // A clipboard name that is a prefix of the stored one is another name.
    EXPECT_FALSE(m_objects.CanPaste(nullptr, ""));
    EXPECT_TRUE(m_objects.Clear());
    EXPECT_FALSE(m_objects.CanPaste(nullptr, nullptr));
}
