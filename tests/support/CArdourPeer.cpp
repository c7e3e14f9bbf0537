/*
 * Runs Ardour's scanners and its Lua interpreter as child processes in a temporary home and turns
 * what they print into values a test can compare. The constructor lays out the folders and the
 * environment, and each child is built from that one list, so a plug-in copied in, the scanner's
 * cache and a session all meet under the same home. A session run joins a few generated Lua locals
 * to a fixed script body, runs it and reads its tagged output lines. The tags and the names of the
 * locals are the contract between the C++ and the Lua: a change to one side needs the same change
 * on the other.
 */
#include "tests/support/CArdourPeer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace Vesk::TestSupport {
namespace {

// A Lua string literal of the text.
std::string Quoted(const std::string& text)
{
    // Quotes and backslashes get a backslash, so a"b becomes "a\"b". The text must hold no line
    // break, which a Lua string of this form cannot contain.
    std::string result = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    return result + "\"";
}

// Best effort: when the source cannot be read the target keeps the times it has, and a failure to
// set them is ignored.
void KeepTimes(const std::string& source, const std::string& target)
{
    struct stat info {};
    if (stat(source.c_str(), &info) != 0)
        return;
    // The order is access time, then modification time, as utimensat expects. Zero nanoseconds cut
    // downwards: 100.9 s becomes 100 s.
    const timespec times[2] = {{info.st_atim.tv_sec, 0}, {info.st_mtim.tv_sec, 0}};
    (void)utimensat(AT_FDCWD, target.c_str(), times, 0);
}

// The body expects pluginName, pluginType, parameterName, parameterValue and folder as locals set
// before it. A failure also exits with 0, so the "error" line tells it, not the exit code. Since a
// window is compared with the one before it, a meter needs at least two: inputs of -18.000 and
// -18.004 agree within 0.01, and the outputs must agree too. The parameter's index is found once
// and used again after the reload.
constexpr const char* kSessionScript = R"lua(
local function fail(text)
  print("error " .. text)
  if Session then close_session() end
  os.exit(0)
end
-- Waits until the engine has processed n more samples: the windows are counted in the audio the
-- engine ran, not in wall time, which a loaded machine's engine falls behind (at most 60 s).
local function run_samples(n)
  local start = AudioEngine:processed_samples()
  for i = 1, 600 do
    if AudioEngine:processed_samples() - start >= n then return end
    sleep(0.1)
  end
end
-- The highest block peak of each channel of the meter over the next second, once a tenth of a
-- second has let a change of the meter's point take effect.
local function peaks(meter, channels)
  run_samples(4800)
  meter:reset_max()
  run_samples(48000)
  local midi, levels = meter:input_streams():n_midi(), {}
  for c = 0, channels - 1 do levels[c] = meter:meter_level(midi + c, ARDOUR.MeterType.MeterMaxPeak) end
  return levels
end
-- A second of audio for the change to settle (a plug-in may ramp a restored value), then windows
-- of a second at the track's input and a second after its fader (the meter's usual point), until
-- two windows in a row agree, at most ten (a loaded machine's engine and a compressor's envelope
-- may need more than a few to settle). The input's level goes with the outputs': the device's sine
-- has a period that varies from run to run, and a short one misses its crest between samples, by
-- 0.1 dB and more, at the input and the output alike.
local function meters(tag, route)
  local meter = route:peak_meter()
  local channels = meter:input_streams():n_audio()
  run_samples(48000)
  local levels, input, settled, windows = {}, nil, false, 0
  for window = 1, 10 do
    route:set_meter_point(ARDOUR.MeterPoint.MeterInput)
    local entering = peaks(meter, 1)[0]
    route:set_meter_point(ARDOUR.MeterPoint.MeterPostFader)
    local leaving = peaks(meter, channels)
    settled = window > 1 and math.abs(entering - input) <= 0.01
    windows = window
    for c = 0, channels - 1 do
      if levels[c] == nil or math.abs(leaving[c] - levels[c]) > 0.01 then settled = false end
      levels[c] = leaving[c]
    end
    input = entering
    -- Each window's input and first output level, for the report of a test that fails.
    print(string.format("window %s %d %.4f %.4f", tag, window, input, levels[0]))
    if settled then break end
  end
  print(string.format("windows %s %d %s", tag, windows, settled and "settled" or "unsettled"))
  print(string.format("%s-input %.4f", tag, input))
  for c = 0, channels - 1 do
    print(string.format("%s %d %.4f", tag, c, levels[c]))
  end
end
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
if backend:isnil() then fail("no dummy back end") end
backend:set_device_name("Sine Wave")
backend:set_sample_rate(48000)
if AudioEngine:start(false) ~= 0 then fail("the engine does not start") end
if not create_session(folder, "peer", 48000) then fail("no project") end
track = Session:new_audio_track(1, 2, nil, 1, "Sine", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
plugin = ARDOUR.LuaAPI.new_plugin(Session, pluginName, ARDOUR.PluginType[pluginType], "")
if plugin:isnil() then fail("no plug-in " .. pluginName) end
if track:add_processor_by_index(plugin, 0, nil, true) ~= 0 then fail("the plug-in is not added") end
hosted = plugin:to_insert():plugin(0)
local index = -1
for i = 0, hosted:parameter_count() - 1 do
  if hosted:parameter_label(i) == parameterName then index = i break end
end
if index < 0 then fail("no parameter " .. parameterName) end
ARDOUR.LuaAPI.set_processor_param(plugin, index, parameterValue)
meters("meter", track)
if Session:save_state("", false, false, false, false, false) ~= 0 then fail("not saved") end
-- The script's references would keep the track and the plug-in alive past the project's end,
-- and a plug-in still alive at exit runs its timers while the process tears its statics down.
track, plugin, hosted = nil, nil, nil
collectgarbage()
close_session()
if not load_session(folder, "peer") then fail("not reloaded") end
again = Session:route_by_name("Sine")
if again:isnil() or again:nth_plugin(0):isnil() then fail("the reloaded track has no plug-in") end
print(string.format("param %.6f", (ARDOUR.LuaAPI.get_processor_param(again:nth_plugin(0), index, true))))
meters("reloaded", again)
print(string.format("param-after %.6f", (ARDOUR.LuaAPI.get_processor_param(again:nth_plugin(0), index, true))))
again = nil
collectgarbage()
close_session()
os.exit(0)
)lua";

} // namespace

// m_home is built from m_folder, which must stay declared before it in the class to exist by now.
CArdourPeer::CArdourPeer() : m_home(m_folder.Sub("home"))
{
    m_folder.MakeFolder("home");
    m_folder.MakeFolder("runs");
    SetEnvironment("HOME", m_home);
    // The XDG variables take precedence over HOME, so values inherited from the user's session
    // would lead away from the temporary home.
    SetEnvironment("XDG_CONFIG_HOME", m_home + "/.config");
    // CacheFiles reads below this same folder; the two paths must change together.
    SetEnvironment("XDG_CACHE_HOME", m_home + "/.cache");
    SetEnvironment("XDG_DATA_HOME", m_home + "/.local/share");
    // The scanners are started by Ardour with its library folder on the search path.
    SetEnvironment("LD_LIBRARY_PATH", "/usr/lib/ardour7");
    // Our modules carry the sanitizer runtime of their build: it cannot come first in a host
    // that was not built with it (and preloading it makes Ardour's programs deadlock in the C
    // library's locale locks), so it is loaded with the module. Leaks are the host's business.
    SetEnvironment("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    SetEnvironment("UBSAN_OPTIONS", "print_stacktrace=1");
}

// Replaces the value in place, so a name stands in the list once and a test can override what the
// constructor set. The whole value is replaced: new ASAN_OPTIONS must repeat the options that are
// still wanted.
void CArdourPeer::SetEnvironment(const std::string& name, const std::string& value)
{
    for (auto& entry : m_environment) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_environment.emplace_back(name, value);
}

// The variables are handed over as they stand at this call; one set afterwards needs a new child.
CTimedChild CArdourPeer::Child() const
{
    CTimedChild child(m_folder.Sub("runs"), kSeconds);
    for (const auto& [name, value] : m_environment)
        child.SetEnvironment(name, value);
    return child;
}

// The source must not end in a slash: its filename would be empty and a bundle's contents would
// land directly in the folder. A failed copy throws, so a test does not go on with part of a
// plug-in.
std::string CArdourPeer::CopyInto(const std::string& source, const std::string& relativeFolder) const
{
    const std::filesystem::path folder = std::filesystem::path(m_home) / relativeFolder;
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / std::filesystem::path(source).filename();
    std::filesystem::copy(source, target,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // Ardour takes a cache entry only when it is newer than the module, and the scanner stamps it
    // with whole seconds: the copy keeps the source's times, cut to the second.
    KeepTimes(source, target.string());
    // The call above set only the bundle's outer folder; the files inside need their own times.
    // This waits until the copy is complete, because creating a file changes the modification time
    // of its folder.
    if (std::filesystem::is_directory(source)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
            // The path below the bundle is the same on both sides: Contents/a.so in the source is
            // Contents/a.so under the target.
            const std::string relative = std::filesystem::relative(entry.path(), source).string();
            KeepTimes(entry.path().string(), (target / relative).string());
        }
    }
    return target.string();
}

CTimedChild::SResult CArdourPeer::Scan(const char* scanner, const std::string& path) const
{
    return Child().Run({scanner, path});
}

std::vector<std::string> CArdourPeer::CacheFiles(const std::string& extension) const
{
    std::vector<std::string> texts;
    std::error_code error;
    // With the error code, a cache folder that does not exist yet gives an empty result instead of
    // an exception. The order of the files is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(m_home + "/.cache/ardour7/vst", error)) {
        const std::string name = entry.path().filename().string();
        // The size is tested first so that the subtraction cannot wrap. For "a.txt" and ".txt" the
        // comparison starts at 5 - 4 = 1; a name that is nothing but the extension does not match.
        if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            texts.push_back(CTempFolder::ReadFile(entry.path().string()));
    }
    return texts;
}

CArdourPeer::SSessionRun CArdourPeer::PlayOnTrack(const std::string& plugin, const std::string& type,
                                                  const std::string& parameter, double value) const
{
    char number[64];
    // Seventeen significant digits bring back the same double: 0.1 is written as
    // 0.10000000000000001. The value must be finite, since Lua would read inf or nan as the name
    // of a variable.
    std::snprintf(number, sizeof number, "%.17g", value);
    const std::string script = "local pluginName, pluginType, parameterName = " + Quoted(plugin) + ", " + Quoted(type) + ", " +
                               Quoted(parameter) + "\nlocal parameterValue = " + number +
                               "\nlocal folder = " + Quoted(m_folder.Sub("project")) + "\n" + kSessionScript;
    // The script and the project folder have fixed names, so runs of one object share them and
    // must not overlap.
    const std::string scriptPath = m_folder.Sub("session.lua");
    m_folder.WriteFile("session.lua", script);

    SSessionRun run;
    run.child = Child().Run({kLua, scriptPath});
    std::istringstream lines(run.child.out);
    std::string line;
    // Lines with other tags, such as "window", "windows" and "param-after", match no branch and
    // remain in run.child.out for a failing test's report.
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        // Read to step over the number: the script prints channels from 0 upwards, so a level's
        // place in the vector is its channel. "meter 1 -18.0103" becomes the second entry.
        int channel = 0;
        // Kept as text because strtod accepts "-inf", which a stream's extraction into a double
        // refuses.
        std::string reading;
        if (tag == "error") {
            // Six characters are the tag and its space: "error no project" leaves "no project".
            run.error = line.substr(6);
        } else if ((tag == "meter" || tag == "reloaded") && (words >> channel >> reading)) {
            (tag == "meter" ? run.meters : run.reloadedMeters).push_back(std::strtod(reading.c_str(), nullptr));
        } else if ((tag == "meter-input" || tag == "reloaded-input") && (words >> reading)) {
            (tag == "meter-input" ? run.input : run.reloadedInput) = std::strtod(reading.c_str(), nullptr);
        } else if (tag == "param" && (words >> reading)) {
            run.reloadedParam = std::strtod(reading.c_str(), nullptr);
            // Tells a parameter restored as 0.0 from a script that ended before it could read one,
            // which leaves the same 0.0.
            run.reloaded = true;
        }
    }
    return run;
}

} // namespace Vesk::TestSupport
