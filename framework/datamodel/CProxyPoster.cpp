#include "framework/datamodel/CProxyPoster.h"

namespace Vesk::DataModel {

namespace {

class CPostedCommand : public Core::ICommand {
public:
    CPostedCommand(std::shared_ptr<CProxyPoster::CShared> shared, Core::ICommand* command, std::atomic<bool>* outstanding)
        : m_shared(std::move(shared)), m_command(command), m_outstanding(outstanding)
    {
    }

    void Execute() override
    {
        std::lock_guard<std::recursive_mutex> guard(m_shared->mutex);
        if (!m_shared->alive)
            return;
        if (m_outstanding != nullptr)
            m_outstanding->store(false);
        m_command->Execute();
    }

private:
    std::shared_ptr<CProxyPoster::CShared> m_shared;
    Core::ICommand* m_command;
    std::atomic<bool>* m_outstanding;
};

} // namespace

CProxyPoster::CProxyPoster() : m_shared(std::make_shared<CShared>()) {}

CProxyPoster::~CProxyPoster()
{
    Cancel();
}

bool CProxyPoster::Post(System::IThreadInvoker& invoker, Core::ICommand& command, std::atomic<bool>* outstanding)
{
    if (outstanding != nullptr && outstanding->exchange(true))
        return false;
    if (invoker.Post(new CPostedCommand(m_shared, &command, outstanding), true))
        return true;
    // Refused: the command belongs to the invoker (owned); the next change tries again.
    if (outstanding != nullptr)
        outstanding->store(false);
    return false;
}

void CProxyPoster::Cancel()
{
    std::lock_guard<std::recursive_mutex> guard(m_shared->mutex);
    m_shared->alive = false;
}

} // namespace Vesk::DataModel
