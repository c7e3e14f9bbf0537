#pragma once
// Installs itself as the toolkit's message box recorder while alive: every box is kept (texts
// copied) instead of shown, and answered with a chosen button index. Main thread.
#include "framework/gui/native/IMessageBoxRecorder.h"
#include "framework/gui/native/MessageBox.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vesk::TestSupport {

class CRecordingMessageBoxes : public GUI::IMessageBoxRecorder {
public:
    struct SBox {
        std::string informativeText;
        std::string messageText;
        std::vector<std::string> buttonTitles;
        int style = 0;
        int timeoutSeconds = 0;
    };

    explicit CRecordingMessageBoxes(int answer = 0) : m_answer(answer) { GUI::SetMessageBoxRecorder(this); }
    ~CRecordingMessageBoxes() override { GUI::SetMessageBoxRecorder(nullptr); }
    CRecordingMessageBoxes(const CRecordingMessageBoxes&) = delete;
    CRecordingMessageBoxes& operator=(const CRecordingMessageBoxes&) = delete;

    int OnMessageBox(const GUI::MessageBoxDescription& description) override
    {
        SBox box;
        box.informativeText = description.informativeText != nullptr ? description.informativeText : "";
        box.messageText = description.messageText != nullptr ? description.messageText : "";
        for (int i = 0; i < std::clamp(description.buttonCount, 0, 4); ++i)
            box.buttonTitles.emplace_back(description.buttonTitles[i] != nullptr ? description.buttonTitles[i] : "");
        box.style = description.style;
        box.timeoutSeconds = description.timeoutSeconds;
        m_boxes.push_back(std::move(box));
        return m_answer;
    }

    // The button index the boxes from now on answer.
    void SetAnswer(int answer) { m_answer = answer; }
    const std::vector<SBox>& GetBoxes() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }
    // Every box's texts so far, one line a box ("message: informative").
    std::string GetText() const
    {
        std::string text;
        for (const SBox& box : m_boxes)
            text += box.messageText + ": " + box.informativeText + "\n";
        return text;
    }

private:
    int m_answer;
    std::vector<SBox> m_boxes;
};

} // namespace Vesk::TestSupport
