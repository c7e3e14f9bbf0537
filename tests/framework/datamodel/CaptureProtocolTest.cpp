// One protocol test for every capture implementation: the capture state is a flag (not a count),
// it changes before the listeners run, and only real transitions notify.
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/core/C2DSize.h"
#include "framework/core/core/CCapture.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/datamodel/CCaptureText.h"
#include "framework/datamodel/TCaptureValueSubStructWrapper.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "framework/datamodel/objects/CMTCaptureCurve.h"
#include "framework/datamodel/objects/CMTCaptureCustomProperty.h"
#include "framework/datamodel/objects/CMTCaptureParam.h"
#include "framework/datamodel/objects/CMTCaptureString.h"
#include "framework/datamodel/objects/CMTCaptureSurface.h"
#include "framework/datamodel/objects/CParamTextEnumValueBuilderString.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace {

using namespace Vesk;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using TestSupport::CRecordingListener;

// Model object for the wrappers under test. It offers one plain double and one nested size, so a
// value wrapper can bind to the gain and a sub-struct wrapper to the width inside the size.
struct CGain {
    double gain = 0.0;
    double GetGain() const { return gain; }
    void SetGain(double value) { gain = value; }
    Core::C2DSize size;
    Core::C2DSize GetSize() const { return size; }
    void SetSize(const Core::C2DSize& value) { size = value; }
};

using CGainWrapper = DataModel::TCaptureValueWrapper<CGain, IConstParamInfo, CParamInfo, double, double,
                                                     DataModel::DefaultGetValueConverter<double, double, double>>;
using CWidthWrapper = DataModel::TCaptureValueSubStructWrapper<CGain, IConstParamInfo, CParamInfo, Core::C2DSize, int, int>;

// Each maker owns whatever the capture under test needs and exposes its ICapture face.
struct CMakeCapture {
    // Lives in the base, so C++ destroys it after the members of the derived maker. A capture that
    // still uses such a member while it is being destroyed therefore has to be released in the
    // derived destructor.
    std::unique_ptr<Core::ICapture> capture;
    Core::ICapture& Get() { return *capture; }
};
struct CMakeWrapperOwnCapture : CMakeCapture {
    CGain gain;
    CMakeWrapperOwnCapture() { capture.reset(new CGainWrapper(&gain, &CGain::GetGain, &CGain::SetGain, nullptr, nullptr)); }
};
// A wrapper given a capture object shared with a second wrapper: both see one capture.
struct CMakeWrapperSharedCapture : CMakeCapture {
    CGain gain;
    Core::CCapture shared;
    std::unique_ptr<CGainWrapper> other;
    CMakeWrapperSharedCapture()
    {
        capture.reset(new CGainWrapper(&gain, &CGain::GetGain, &CGain::SetGain, nullptr, &shared));
        other.reset(new CGainWrapper(&gain, &CGain::GetGain, &CGain::SetGain, nullptr, &shared));
    }
    // The destructor body runs before the members go, so this wrapper is released while the shared
    // capture still exists. The second wrapper is declared after the capture and is therefore
    // destroyed before it too.
    ~CMakeWrapperSharedCapture() { capture.reset(); }
};
struct CMakeSubStruct : CMakeCapture {
    CGain gain;
    CMakeSubStruct()
    {
        // Two accessor pairs are chained here: the first reaches the whole size on the gain
        // object, the second the width within that size.
        capture.reset(new CWidthWrapper(&gain, &CGain::GetSize, &CGain::SetSize, &Core::C2DSize::GetWidth,
                                        &Core::C2DSize::SetWidth, nullptr, nullptr));
    }
};
template <class C>
struct TMakePlain : CMakeCapture {
    TMakePlain() { capture.reset(new C()); }
};
// For captures that take a pointer to a lock they do not own. The maker holds the lock, and its
// destructor releases the capture first, because the lock would otherwise be gone before the
// base's pointer.
template <class C>
struct TMakeLocked : CMakeCapture {
    System::CCriticalSection lock;
    TMakeLocked() { capture.reset(new C(&lock)); }
    ~TMakeLocked() { capture.reset(); }
};
struct CMakeBuilder : CMakeCapture {
    CParamInfo record;
    CMakeBuilder() { capture.reset(new DataModel::Objects::CParamTextEnumValueBuilderString(&record, nullptr)); }
    ~CMakeBuilder() { capture.reset(); } // the builder goes before its record
};

template <class Maker>
class CaptureProtocolTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the capture starts idle for every type.
    Maker maker;
};

using Makers =
    ::testing::Types<CMakeWrapperOwnCapture, CMakeWrapperSharedCapture, CMakeSubStruct, TMakePlain<DataModel::CCaptureText>,
                     TMakePlain<Core::CCapture>, TMakePlain<DataModel::Objects::CCaptureParam>,
                     TMakePlain<DataModel::Objects::CCaptureString>, TMakePlain<DataModel::Objects::CCaptureCurve>,
                     TMakePlain<DataModel::Objects::CCaptureSurface>, TMakePlain<DataModel::Objects::CCaptureCustomProperty>,
                     TMakeLocked<DataModel::Objects::CMTCaptureParam>, TMakeLocked<DataModel::Objects::CMTCaptureString>,
                     TMakeLocked<DataModel::Objects::CMTCaptureCurve>, TMakeLocked<DataModel::Objects::CMTCaptureSurface>,
                     TMakeLocked<DataModel::Objects::CMTCaptureCustomProperty>, CMakeBuilder>;
// Instantiates the typed test below once for each of the 16 makers. A new capture implementation
// joins the protocol by adding its maker to the list.
TYPED_TEST_SUITE(CaptureProtocolTest, Makers);

TYPED_TEST(CaptureProtocolTest, BeginBeginEndNotifiesOnceEachWithTheNewState)
{
    Core::ICapture& capture = this->maker.Get();
    // The sampler runs inside the notification and records the state a listener would see there:
    // 1.0 while capturing, 0.0 while idle.
    CRecordingListener begin(capture.GetBeginCaptureEventProvider(), [&] { return capture.IsCapturing() ? 1.0 : 0.0; });
    CRecordingListener end(capture.GetEndCaptureEventProvider(), [&] { return capture.IsCapturing() ? 1.0 : 0.0; });

    EXPECT_FALSE(capture.IsCapturing());
    capture.EndCapture(); // idle: nothing
    EXPECT_EQ(end.GetCount(), 0);

    // Separates a flag from a count. Two begins followed by one end must leave the capture idle; a
    // counter would still stand at 1 and the end listener would fire one call later, if at all.
    capture.BeginCapture();
    capture.BeginCapture();
    EXPECT_TRUE(capture.IsCapturing());
    capture.EndCapture();
    capture.EndCapture();

    EXPECT_EQ(begin.GetCount(), 1);
    EXPECT_EQ(end.GetCount(), 1);
    // A begin sample of 0.0 or an end sample of 1.0 would mean that the listeners ran before the
    // state changed.
    EXPECT_EQ(begin.GetSamples(), std::vector<double>{1.0});
    EXPECT_EQ(end.GetSamples(), std::vector<double>{0.0});
    EXPECT_FALSE(capture.IsCapturing());
}

TEST(CaptureProtocolSharedTest, TwoWrappersOnOneCaptureSeeOneState)
{
    CMakeWrapperSharedCapture maker;
    // Listens on the shared capture itself rather than on a wrapper. The second wrapper's begin
    // finds the flag already set by the first, so the count stays at 1.
    CRecordingListener begin(maker.shared.GetBeginCaptureEventProvider());
    maker.Get().BeginCapture();
    EXPECT_TRUE(maker.other->IsCapturing());
    maker.other->BeginCapture();
    EXPECT_EQ(begin.GetCount(), 1);
}

} // namespace
