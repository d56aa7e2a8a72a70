-- Ardour, headless: one session on the Dummy backend (a 1 kHz sine on the inputs), one track per
-- plug-in format with our plug-in on it, monitoring its input. Changing a parameter must change
-- the track's output level. Prints "ARDOUR-CHECK OK" at the end when everything held.
local sessionDir = os.getenv ("QT2914_SESSION_DIR")
local ok = true

local function fail (msg)
    print ("FAILED: " .. msg)
    ok = false
end

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no Dummy backend")
backend:set_device_name ("Sine Wave 1K, 1/3 Oct")
backend:set_sample_rate (48000)
backend:set_buffer_size (512)

local s = create_session (sessionDir, "qt2914", 48000)
assert (s, "cannot create session")

-- Waits until the engine has processed this many more samples. On a busy machine the Dummy
-- backend runs late, so the audio is counted rather than the time; the cap (in real time) is far
-- beyond what a slow machine needs.
local function runSamples (n)
    local target = AudioEngine:processed_samples () + n
    for _ = 1, 6000 do -- at least 60 s
        if AudioEngine:processed_samples () >= target then return true end
        ARDOUR.LuaAPI.usleep (10000)
    end
    fail ("the engine did not process " .. n .. " samples")
    return false
end

-- the steady-state peak: 0.3 s of audio for the footswitch's ramp (2048 samples) and smoothing
-- to settle, then the peak of the next 0.3 s
local function peakOf (track)
    runSamples (14400)
    track:peak_meter ():reset_max ()
    runSamples (14400)
    return track:peak_meter ():meter_level (0, ARDOUR.MeterType.MeterMaxPeak)
end

local function checkFormat (label, pluginType)
    local tracks = Session:new_audio_track (1, 2, nil, 1, label, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
    local track = tracks:front ()
    track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

    local plugin = ARDOUR.LuaAPI.new_plugin (Session, "Sonovra QT2914", pluginType, "")
    if plugin:isnil () then
        fail (label .. ": plug-in not found")
        return
    end
    track:add_processor_by_index (plugin, 0, nil, true)
    local pi = plugin:to_insert ()

    -- the plug-in's own parameters by name, as Ardour lists them
    local onBypass = -1
    local n = pi:plugin (0):parameter_count ()
    for i = 0, n - 1 do
        local desc = pi:plugin (0):parameter_label (i)
        if desc == "onBypass" then onBypass = i end
    end
    if onBypass < 0 then
        fail (label .. ": no onBypass parameter among " .. n)
        return
    end

    ARDOUR.LuaAPI.set_processor_param (plugin, onBypass, 1)
    local wet = peakOf (track)
    ARDOUR.LuaAPI.set_processor_param (plugin, onBypass, 0)
    local dry = peakOf (track)
    ARDOUR.LuaAPI.set_processor_param (plugin, onBypass, 1)
    local wetAgain = peakOf (track)

    print (string.format ("%s: %d parameters, effect on %.2f dB, off %.2f dB, on again %.2f dB", label, n, wet, dry, wetAgain))
    if dry < -60 then fail (label .. ": no signal through the track") end
    if math.abs (wet - dry) < 1.0 then fail (label .. ": the footswitch does not change the audio") end
    if math.abs (wet - wetAgain) > 0.5 then fail (label .. ": effect on again sounds different") end
end

checkFormat ("VST3", ARDOUR.PluginType.VST3)
checkFormat ("VST2", ARDOUR.PluginType.LXVST)

Session:save_state ("", false, false, false, false, false)
close_session ()

if ok then print ("ARDOUR-CHECK OK") end
