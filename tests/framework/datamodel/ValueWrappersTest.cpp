// Value wrappers, sub-structure wrappers and the capture text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "framework/core/core/C2DSize.h"
#include "framework/core/core/CColor.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/CCaptureText.h"
#include "framework/datamodel/TCaptureValueSubStructWrapper.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace {

using namespace Vesk;
using DataModel::DefaultGetValueConverter;
using DataModel::TCaptureValueWrapper;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CStringInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;
using TestSupport::CRecordingListener;

enum class EMode { A, B, C, D };

// Object under test. Its getter and setter pairs go to the wrappers as member pointers, while its
// public fields let a test check what arrived or change a value behind a wrapper's back. The
// setters raise no event on changed, which the notification test depends on.
struct CTarget {
    bool flag = false;
    int count = 0;
    long long big = 0;
    float ratio = 0;
    EMode mode = EMode::D;
    const char* label = "label";
    Core::C2DSize size{10, 20};
    Core::CColor color;
    Core::CEventProvider changed;
    // Counts the calls of SetSize, so a test can tell a write of an equal value from no write at
    // all.
    int sizeWrites = 0;

    bool GetFlag() const { return flag; }
    void SetFlag(bool v) { flag = v; }
    int GetCount() const { return count; }
    void SetCount(int v) { count = v; }
    long long GetBig() const { return big; }
    void SetBig(long long v) { big = v; }
    float GetRatio() const { return ratio; }
    void SetRatio(float v) { ratio = v; }
    EMode GetMode() const { return mode; }
    void SetMode(int v) { mode = static_cast<EMode>(v); }
    const char* GetLabel() const { return label; }
    // Keeps the pointer without copying, so the text passed in must stay alive for as long as
    // label is read.
    void SetLabel(const char* v) { label = v; }
    Core::C2DSize GetSize() const { return size; }
    void SetSize(const Core::C2DSize& v)
    {
        size = v;
        ++sizeWrites;
    }
    Core::CColor GetColor() const { return color; }
    void SetColor(const Core::CColor& v) { color = v; }
};

// T is what the getter returns and U what the setter takes. They differ for the mode, which is
// read as EMode but written as int.
template <class T, class U = T>
using TWrapper = TCaptureValueWrapper<CTarget, IConstParamInfo, CParamInfo, T, U, DefaultGetValueConverter<T, double, U>>;

TEST(ValueWrapperTest, ConversionsSaturateAndMapNaN)
{
    CTarget target;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    TWrapper<bool> flag(&target, &CTarget::GetFlag, &CTarget::SetFlag, nullptr, nullptr);
    // Nonzero counts as true, so 0.4 must not pass through an integer, where it would become 0.
    // NaN compares unequal to zero and gives true; -0.0 equals zero and gives false.
    const struct {
        double value;
        bool expected;
    } flags[] = {{0.4, true}, {0.0, false}, {-0.0, false}, {nan, true}};
    for (const auto& c : flags) {
        flag.SetValue(c.value);
        EXPECT_EQ(target.flag, c.expected) << c.value;
        EXPECT_EQ(flag.GetValue(), c.expected ? 1.0 : 0.0);
    }

    TWrapper<int> count(&target, &CTarget::GetCount, &CTarget::SetCount, nullptr, nullptr);
    // The fraction is dropped toward zero, NaN becomes 0, and values beyond int stop at its
    // limits, where a bare cast would be undefined. The lowest int is written as a subtraction
    // because 2147483648 does not fit an int literal.
    const struct {
        double value;
        int expected;
    } counts[] = {{2.9, 2}, {-2.9, -2}, {nan, 0}, {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
    for (const auto& c : counts) {
        count.SetValue(c.value);
        EXPECT_EQ(target.count, c.expected) << c.value;
    }

    TWrapper<long long> big(&target, &CTarget::GetBig, &CTarget::SetBig, nullptr, nullptr);
    big.SetValue(1e30);
    EXPECT_EQ(target.big, std::numeric_limits<long long>::max());

    TWrapper<float> ratio(&target, &CTarget::GetRatio, &CTarget::SetRatio, nullptr, nullptr);
    // Unlike the integers, a float is not held at its largest finite value, about 3.4e38: 1e300
    // becomes infinity.
    ratio.SetValue(1e300);
    EXPECT_TRUE(std::isinf(target.ratio));

    // D is the fourth enumerator and reads as 3. Writing 1.7 drops the fraction and passes 1,
    // which SetMode casts to B.
    TWrapper<EMode, int> mode(&target, &CTarget::GetMode, &CTarget::SetMode, nullptr, nullptr);
    EXPECT_EQ(mode.GetValue(), 3.0);
    mode.SetValue(1.7);
    EXPECT_EQ(target.mode, EMode::B);
}

TEST(ValueWrapperTest, NotifiesOnlyItsOwnProviderOnEverySet)
{
    CTarget target;
    TWrapper<int> own(&target, &CTarget::GetCount, &CTarget::SetCount, nullptr, nullptr);
    CRecordingListener ownChanges(own.GetValueChangedEventProvider());
    own.SetValue(1);
    // The same value again still raises an event: the wrapper does not compare with the old one.
    own.SetValue(1);
    EXPECT_EQ(ownChanges.GetCount(), 2);

    TWrapper<int> given(&target, &CTarget::GetCount, &CTarget::SetCount, &target.changed, nullptr);
    CRecordingListener givenChanges(target.changed);
    // With a provider passed in, the wrapper leaves the announcement to the object. SetCount
    // raises nothing, hence no event although the value is written.
    given.SetValue(2);
    EXPECT_EQ(givenChanges.GetCount(), 0); // the object notifies its own provider

    // A null object reads the record's default and still notifies its own provider.
    TWrapper<int> detached(nullptr, &CTarget::GetCount, &CTarget::SetCount, nullptr, nullptr);
    CRecordingListener detachedChanges(detached.GetValueChangedEventProvider());
    EXPECT_EQ(detached.GetValue(), 0.0);
    detached.GetInfoRecord().SetDefault(4);
    EXPECT_EQ(detached.GetValue(), 4.0);
    // There is no object to take the 3, yet the event is raised. The count of 1 also shows that
    // neither the reads nor SetDefault raised one.
    detached.SetValue(3);
    EXPECT_EQ(detachedChanges.GetCount(), 1);

    // Text on an unconfigured record (range 0..0) sets 0; text of the default converter.
    own.SetValueFromText("7");
    EXPECT_EQ(target.count, 0);
    target.count = 3;
    // The caller owns the returned array, which unique_ptr frees with delete[].
    std::unique_ptr<char[]> text(own.GetValueText());
    EXPECT_STREQ(text.get(), "3.00");
}

TEST(ValueWrapperTest, StringWrapperNeverReadsNull)
{
    using CLabel = TCaptureValueWrapper<CTarget, IConstStringInfo, CStringInfo, const char*, const char*,
                                        DefaultGetValueConverter<const char*, const char*, const char*>>;
    CLabel detached(nullptr, &CTarget::GetLabel, &CTarget::SetLabel, nullptr, nullptr);
    // EXPECT_STREQ tells a null pointer from an empty string, so this proves that a real empty
    // string comes back.
    EXPECT_STREQ(detached.GetValue(), "");
    CTarget target;
    CLabel label(&target, &CTarget::GetLabel, &CTarget::SetLabel, nullptr, nullptr);
    label.SetValueFromText("new");
    EXPECT_STREQ(target.label, "new");
    std::unique_ptr<char[]> text(label.GetValueText());
    // Compares addresses, not contents: the text must be an array of its own, since unique_ptr
    // will delete it.
    EXPECT_NE(text.get(), target.label);
}

TEST(SubStructWrapperTest, WritesBackTheWholeStructure)
{
    using CSizeWrapper = DataModel::TCaptureValueSubStructWrapper<CTarget, IConstParamInfo, CParamInfo, Core::C2DSize, int, int>;
    using CColorWrapper =
        DataModel::TCaptureValueSubStructWrapper<CTarget, IConstParamInfo, CParamInfo, Core::CColor, double, double>;
    CTarget target;
    CSizeWrapper width(&target, &CTarget::GetSize, &CTarget::SetSize, &Core::C2DSize::GetWidth, &Core::C2DSize::SetWidth, nullptr,
                       nullptr);
    CSizeWrapper height(&target, &CTarget::GetSize, &CTarget::SetSize, &Core::C2DSize::GetHeight, &Core::C2DSize::SetHeight,
                        nullptr, nullptr);
    CRecordingListener changes(width.GetValueChangedEventProvider());

    width.SetValue(3.99);
    target.size.SetHeight(25); // a change from elsewhere between two writes
    // -0.5 truncates to 0. The height must still be 25: a wrapper that kept the size from its
    // first write would put back 20.
    width.SetValue(-0.5);
    EXPECT_EQ(target.size.GetWidth(), 0);
    EXPECT_EQ(target.size.GetHeight(), 25);
    height.SetValue(7);
    EXPECT_EQ(width.GetValue(), 0.0);
    EXPECT_EQ(height.GetValue(), 7.0);
    width.SetValue(std::numeric_limits<double>::quiet_NaN()); // no undefined cast
    EXPECT_EQ(target.size.GetWidth(), 0);
    // Three writes through width give three events. The write through height and the direct change
    // of size add none to this provider.
    EXPECT_EQ(changes.GetCount(), 3);

    width.GetInfoRecord().SetMax(100);
    width.SetValueFromText("500");
    EXPECT_EQ(target.size.GetWidth(), 100);
    const int writes = target.sizeWrites;
    // Text without a number must not reach the setter. The width alone could not show this, as
    // writing 100 again would look the same.
    width.SetValueFromText("wide");
    EXPECT_EQ(target.sizeWrites, writes);

    CColorWrapper red(&target, &CTarget::GetColor, &CTarget::SetColor, &Core::CColor::GetR, &Core::CColor::SetR, nullptr,
                      nullptr);
    // 0.5 of 255 is 127.5, which rounds up to 128, so the channel reads back as about 0.502
    // instead of the 0.5 written.
    red.SetValue(0.5);
    EXPECT_DOUBLE_EQ(red.GetValue(), 128.0 / 255.0);

    CSizeWrapper detached(nullptr, &CTarget::GetSize, &CTarget::SetSize, &Core::C2DSize::GetWidth, &Core::C2DSize::SetWidth,
                          nullptr, nullptr);
    CRecordingListener detachedChanges(detached.GetValueChangedEventProvider());
    detached.SetValue(5);
    EXPECT_EQ(detached.GetValue(), 0.0);
    EXPECT_EQ(detachedChanges.GetCount(), 1);
}

TEST(CaptureTextTest, NotifiesEveryWriteAndNeverReadsNull)
{
    auto* text = new DataModel::CCaptureText(nullptr);
    EXPECT_STREQ(text->GetValue(), "");
    std::string seen;
    // Registered by reference only: they outlive the text, which is deleted below.
    CRecordingListener changes([&] {
        seen = text->GetValue();
        return 0.0;
    });
    CRecordingListener end;
    text->GetValueChangedEventProvider().AddListenerRef(changes);
    text->GetEndCaptureEventProvider().AddListenerRef(end);

    text->SetValue("Hz");
    text->SetValue("Hz");
    // The argument points into the text's own buffer, so releasing that buffer before copying from
    // it would read freed memory.
    text->SetValue(text->GetValue()); // its own storage
    EXPECT_STREQ(text->GetValue(), "Hz");
    text->SetValue(nullptr);
    // Two equal writes, the write from itself and the null one make four. Null is kept as an empty
    // string; assigning a null pointer to seen would be undefined.
    EXPECT_EQ(changes.GetCount(), 4);
    EXPECT_EQ(seen, "");
    text->BeginCapture();
    text->SetValue("x");
    EXPECT_TRUE(text->IsCapturing());

    // Deleted through its read face while capturing: no end listener runs.
    Core::TIConstValue<const char*>* face = text;
    delete face;
    EXPECT_EQ(end.GetCount(), 0);
}

} // namespace
