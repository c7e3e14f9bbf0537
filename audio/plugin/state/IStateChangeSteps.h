#pragma once

namespace Vesk::Audio::Plugin {

// What the outermost of nested state changes tells the rest of the plug-in. Called on the thread
// that runs the state change, with the state lock held.
class IStateChangeSteps {
public:
    // The outermost state change begins: the GUI, then the plug-in model.
    virtual void OnStateChangeBegun() = 0;
    // The outermost state change ends, before the state lock is released: pending delay-loaded
    // values are applied.
    virtual void OnStateChangeEnding() = 0;
    // The outermost state change ended, after the state lock was released: the model, then the GUI.
    virtual void OnStateChangeEnded() = 0;
    virtual ~IStateChangeSteps() = default;
};

} // namespace Vesk::Audio::Plugin
