#pragma once
// The collections of capture-object factories that publish a DSP core's objects of one kind:
// TMTRefCountCaptureObjectFactories for the inputs (writable faces, each factory starting at its
// record's default value) and TConstMTCaptureObjectFactories for the outputs (read-only faces
// over the DSP's own output objects). A collection is sized once when built; its factories stay
// in place (they are referred to by address) and are destroyed from the last to the first.
// Every factory is lent its DSP record (CInfo is a lent description): the records must stay as
// they are until ForgetRecords or the collection goes.

#include "audio/plugin/TMTCaptureObjectFactory.h"
#include "audio/plugin/TMTRefCountCaptureObjectFactory.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TNCDynamicVector.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

namespace Vesk::Audio::Plugin {

template <class T, class IConstInfo, class CInfo>
class TMTRefCountCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<
          TMTRefCountCaptureObjectFactory<T, IConstInfo, CInfo>, DataModel::TICaptureObjectFactory<T, IConstInfo>,
          Containers::IVector<DataModel::TICaptureObjectFactory<T, IConstInfo>>,
          Core::TNCDynamicVector<TMTRefCountCaptureObjectFactory<T, IConstInfo, CInfo>, Core::CStepGrowthStrategy>> {
public:
    using Factory = TMTRefCountCaptureObjectFactory<T, IConstInfo, CInfo>;

    // Set-up only (not while processing). One factory per record of infos, lent the record and
    // holding a copy of its default value, guarded by lock (may be null).
    TMTRefCountCaptureObjectFactories(const Containers::IConstVector<IConstInfo>& infos, Core::ILock* lock)
        : TMTRefCountCaptureObjectFactories::TDynamicCollection(infos.GetCount())
    {
        for (int i = 0; i < infos.GetCount(); ++i) {
            Factory& factory = this->m_vector[i];
            factory.GetInfoRecord().Lend(&infos.GetAt(i));
            factory.SetValue(DataModel::TCaptureObjectKind<IConstInfo>::Default(infos.GetAt(i)));
            factory.SetExternalLock(lock);
        }
    }
    Factory& GetFactory(int index) { return this->m_vector[index]; }
    // The records go: every factory reads a blank description from now on.
    // Set-up only (not while processing).
    void ForgetRecords()
    {
        for (int i = 0; i < this->GetCount(); ++i)
            this->m_vector[i].GetInfoRecord().Lend(nullptr);
    }
};

template <class IConstInfo, class CInfo>
class TConstMTCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<
          TMTCaptureObjectFactory<IConstInfo, CInfo>,
          DataModel::TIConstCaptureObjectFactory<typename TFactoryValueKind<IConstInfo>::T, IConstInfo>,
          Containers::IConstVector<DataModel::TIConstCaptureObjectFactory<typename TFactoryValueKind<IConstInfo>::T, IConstInfo>>,
          Core::TNCDynamicVector<TMTCaptureObjectFactory<IConstInfo, CInfo>, Core::CStepGrowthStrategy>> {
public:
    using Factory = TMTCaptureObjectFactory<IConstInfo, CInfo>;
    using Stored = typename TFactoryValueKind<IConstInfo>::Stored;

    // Set-up only (not while processing). One factory per record, lent the record and holding the
    // DSP's output value of the same index without ownership: values (i) gives that value (a text
    // or an object pointer); texts are copied.
    template <class Values>
    TConstMTCaptureObjectFactories(const Containers::IConstVector<IConstInfo>& infos, const Values& values, Core::ILock* lock)
        : TConstMTCaptureObjectFactories::TDynamicCollection(infos.GetCount())
    {
        for (int i = 0; i < infos.GetCount(); ++i) {
            Factory& factory = this->m_vector[i];
            factory.GetInfoRecord().Lend(&infos.GetAt(i));
            factory.RefreshLocked(values(i));
            factory.SetExternalLock(lock);
        }
    }
    Factory& GetFactory(int index) { return this->m_vector[index]; }
    // The records go: every factory reads a blank description from now on.
    // Set-up only (not while processing).
    void ForgetRecords()
    {
        for (int i = 0; i < this->GetCount(); ++i)
            this->m_vector[i].GetInfoRecord().Lend(nullptr);
    }
};

} // namespace Vesk::Audio::Plugin
