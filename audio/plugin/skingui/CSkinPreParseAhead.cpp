#include "audio/plugin/skingui/CSkinPreParseAhead.h"

#include <utility>

#include "framework/appengine/ui/CGUISkinWidget.h"

namespace Vesk::Audio::Plugin {

CSkinPreParseAhead::CSkinPreParseAhead(std::unique_ptr<AppEngine::CGUISkinWidget> widget, std::string path)
    : m_widget(std::move(widget)), m_path(std::move(path))
{
    // Nobody sees this widget's reports.
    m_widget->SetShowMessages(false);
    m_widget->SetLogFilePath("");
    m_widget->OnSettingsApplied();
    m_thread = std::thread([this] { Run(); });
}

CSkinPreParseAhead::~CSkinPreParseAhead()
{
    Wait();
}

void CSkinPreParseAhead::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CSkinPreParseAhead::Run()
{
    (void)m_widget->PreParseSkinFile(m_path.c_str());
}

} // namespace Vesk::Audio::Plugin
