#include "apps/standalone/engine/CQuietDeviceProbe.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <atomic>
#include <cstdio>

namespace VeskExt::StandAlonePlugin {

namespace {

// The libraries' handlers carry no context of ours: whether a probe runs is process-wide.
std::atomic<bool> g_probing{false};

void OnAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void OnJackMessage(const char* message)
{
    if (!g_probing.load() && message != nullptr)
        std::fprintf(stderr, "JACK: %s\n", message);
}

} // namespace

CQuietDeviceProbe::CQuietDeviceProbe()
{
    g_probing.store(true);
    (void)snd_lib_error_set_handler(&OnAlsaMessage);
    jack_set_error_function(&OnJackMessage);
    jack_set_info_function(&OnJackMessage);
}

CQuietDeviceProbe::~CQuietDeviceProbe()
{
    // The ALSA library's own handler again.
    (void)snd_lib_error_set_handler(nullptr);
    g_probing.store(false);
}

} // namespace VeskExt::StandAlonePlugin
