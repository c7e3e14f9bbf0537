#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TICaptureObjectWrapper.h"
#include "framework/math/TIParametrizedFunction.h"

namespace Vesk::DataModel::Objects {

// A parameter, curve or surface whose value is a formula: its named inputs are bound to other
// model objects (not owned), and every notification of a bound object hands the object's current
// value to the formula and, when the formula uses that name, tells the viewers. The value object
// stays the same; what it computes changes. Gestures on several inputs show as one capture from
// the first begin to the last end; removing or replacing a captured input counts as its end.
//
// I: the formula's interface (IConstant, IFunction, IBinaryFunction); Base: the model object built
// around the formula's main object (not owned); Wrapper: the read-only face with Disconnect.
template <class I, class Base, class Wrapper>
class TParametrizedCaptureObject : public Base, public virtual Wrapper {
public:
    // Takes the formula over.
    explicit TParametrizedCaptureObject(Math::TIParametrizedFunction<I>* formula)
        : Base(formula->GetFunction(), false), m_formula(formula)
    {
    }
    TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
    TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;

    ~TParametrizedCaptureObject() override
    {
        Unbind(false);
        // Destroys the main object the base points to; the base no longer reads it.
        m_formula.reset();
    }

    void ConnectInput(const char* name, const IConstCaptureParam* source) { Bind(m_numbers, name, source); }
    void ConnectInput(const char* name, const IConstCaptureCurve* source) { Bind(m_curves, name, source); }
    void ConnectInput(const char* name, const IConstCaptureSurface* source) { Bind(m_surfaces, name, source); }

    // Drops every binding; a capture still open ends. The formula keeps the last values it got.
    void Disconnect() override { Unbind(true); }

    const Math::TIParametrizedFunction<I>& GetFormula() const { return *m_formula; }

private:
    template <class Source>
    class THandler {
    public:
        THandler(TParametrizedCaptureObject& owner, const char* name, const Source* source)
            : m_owner(owner), m_name(name), m_source(source), m_captureListener(this, &THandler::OnCapture),
              m_releaseListener(this, &THandler::OnRelease), m_valueListener(this, &THandler::OnValueChanged)
        {
            source->GetBeginCaptureEventProvider().AddListenerRef(m_captureListener);
            source->GetEndCaptureEventProvider().AddListenerRef(m_releaseListener);
            source->GetValueChangedEventProvider().AddListenerRef(m_valueListener);
            if (source->IsCapturing())
                OnCapture();
            OnValueChanged();
        }
        ~THandler()
        {
            m_source->GetBeginCaptureEventProvider().RemoveListenerRef(m_captureListener);
            m_source->GetEndCaptureEventProvider().RemoveListenerRef(m_releaseListener);
            m_source->GetValueChangedEventProvider().RemoveListenerRef(m_valueListener);
        }
        THandler(const THandler&) = delete;
        THandler& operator=(const THandler&) = delete;

        // The input leaves while counted as capturing: its end is accounted for.
        void Release(bool notify)
        {
            if (m_counted) {
                m_counted = false;
                m_owner.CountOut(notify);
            }
        }
        void Forget() { m_counted = false; }

    private:
        void OnCapture()
        {
            if (m_counted)
                return;
            m_counted = true;
            m_owner.CountIn();
        }
        void OnRelease() { Release(true); }
        void OnValueChanged()
        {
            bool used = false;
            if constexpr (std::is_same_v<Source, IConstCaptureParam>)
                used = m_owner.m_formula->SetConstantParameter(m_name.c_str(), m_source->GetValue());
            else if constexpr (std::is_same_v<Source, IConstCaptureCurve>)
                used = m_owner.m_formula->SetFunctionParameter(m_name.c_str(), &m_source->GetValue());
            else
                used = m_owner.m_formula->SetBinaryFunctionParameter(m_name.c_str(), &m_source->GetValue());
            if (used)
                m_owner.NotifyValue();
        }

        TParametrizedCaptureObject& m_owner;
        std::string m_name;
        const Source* m_source;
        Core::TCommand<THandler> m_captureListener;
        Core::TCommand<THandler> m_releaseListener;
        Core::TCommand<THandler> m_valueListener;
        bool m_counted = false;
    };

    template <class Source>
    using TMap = std::unordered_map<std::string, std::unique_ptr<THandler<Source>>>;

    template <class Source>
    void Bind(TMap<Source>& map, const char* name, const Source* source)
    {
        if (name == nullptr || name[0] == '\0')
            return;
        const auto found = map.find(name);
        if (found != map.end()) {
            found->second->Release(true);
            map.erase(found);
        }
        if (source == nullptr)
            return;
        // The entry exists before the handler runs its first update, so that a re-entrant bind
        // under the same name replaces a complete entry.
        auto& slot = map[name];
        slot = std::make_unique<THandler<Source>>(*this, name, source);
    }

    template <class Source>
    static void Clear(TMap<Source>& map)
    {
        for (auto& entry : map)
            entry.second->Forget();
        map.clear();
    }

    void Unbind(bool notify)
    {
        const bool wasCapturing = m_captureCount > 0;
        m_captureCount = 0;
        Clear(m_numbers);
        Clear(m_curves);
        Clear(m_surfaces);
        if (wasCapturing && notify)
            NotifyRelease();
    }

    void CountIn()
    {
        if (m_captureCount++ == 0)
            NotifyCapture();
    }
    void CountOut(bool notify)
    {
        if (m_captureCount <= 0)
            return;
        if (--m_captureCount == 0 && notify)
            NotifyRelease();
    }

    void NotifyValue() { this->m_valueChangedProvider.Notify(); }
    void NotifyCapture()
    {
        if constexpr (requires { this->m_captureProvider; })
            this->m_captureProvider.Notify();
        else
            this->m_beginCaptureProvider.Notify();
    }
    void NotifyRelease()
    {
        if constexpr (requires { this->m_releaseProvider; })
            this->m_releaseProvider.Notify();
        else
            this->m_endCaptureProvider.Notify();
    }

    std::unique_ptr<Math::TIParametrizedFunction<I>> m_formula;
    TMap<IConstCaptureParam> m_numbers;
    TMap<IConstCaptureCurve> m_curves;
    TMap<IConstCaptureSurface> m_surfaces;
    int m_captureCount = 0;
};

} // namespace Vesk::DataModel::Objects
