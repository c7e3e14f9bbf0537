#pragma once

#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/TCaptureObject.h"
#include "framework/datamodel/objects/CIndexedCaptureNotices.h"
#include "framework/datamodel/objects/CLentParamInfo.h"

namespace Vesk::DataModel::Objects {

// The thread-safe parameter of an object that stands for a parameter described elsewhere: as
// CMTCaptureParam in its value, its events and its locking, but its description is lent (see
// CLentParamInfo) instead of copied, so that it holds a pointer where CMTCaptureParam holds a
// record. Sets clamp to the lent record's range; the record does not change while lent, so nothing
// listens to it. A collection of them may tell its listeners of their captures with their index
// (NoticeCapturesTo), besides each one's capture events. Describe and NoticeCapturesTo are set-up
// calls; everything else may be called from any thread.
class CMTLentInfoParam : public TCaptureObject<IConstParamInfo, CLentParamInfo, System::CMTEventProvider> {
public:
    explicit CMTLentInfoParam(Core::ILock* lock = nullptr) : TCaptureObject(lock) {}
    ~CMTLentInfoParam() override = default;

    // Set-up only (not while processing). Described by record (not owned; it must outlive the
    // lending, and null lets go of it); the value is left as it is.
    void Describe(const IConstParamInfo* record) { m_info.Lend(record); }
    // Set-up only (not while processing). Each capture this begins or ends is told to notices (not
    // owned; null for none) as index, after the capture events.
    void NoticeCapturesTo(CIndexedCaptureNotices* notices, int index)
    {
        m_notices = notices;
        m_index = index;
    }

    void BeginCapture() override;
    void EndCapture() override;

protected:
    bool DoSetValue(double value) override;

private:
    CIndexedCaptureNotices* m_notices = nullptr;
    int m_index = -1;
};

} // namespace Vesk::DataModel::Objects
