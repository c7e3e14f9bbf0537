/*
 * Gives the names used in a plug-in state document one shared spelling as compile-time constants.
 * The strings, not the constants' names, form the stored format: renaming a constant leaves the
 * format alone, while changing its text means that values saved under the old text are no longer
 * found through it. Not every entry is a document key, as the last few name context attributes and
 * a folder.
 */
#pragma once
// The names of the plug-in state document's top-level values and sections.

namespace Vesk::Audio::Plugin::StateKeys {

inline constexpr const char* kVersion = "version";
inline constexpr const char* kSelectedIOConfig = "selectedIOConfig";
inline constexpr const char* kProgName = "progName";
// The text differs from the constant's name here and in several entries below, so search a stored
// document for the string.
inline constexpr const char* kPresetPath = "currentPresetFilePath";
inline constexpr const char* kPresetRoot = "currentPresetFileRoot";
inline constexpr const char* kMIDIController = "MIDIController";
inline constexpr const char* kMIDIInputDefault = "MIDIInputDefault";
inline constexpr const char* kMIDIInputSettings = "MIDIInputSettings";
inline constexpr const char* kMIDIOutForInputs = "midiOutForInputParamsEnabled";
inline constexpr const char* kMIDIOutputDefault = "MIDIOutputDefault";
inline constexpr const char* kMIDIOutputSettings = "MIDIOutputSettings";
inline constexpr const char* kSettingItem = "setting";
inline constexpr const char* kProgramChangeChannel = "MIDIProgramChangeChannel";
inline constexpr const char* kNextPresetTrigger = "MIDINextPresetSetting";
inline constexpr const char* kPrevPresetTrigger = "MIDIPrevPresetSetting";
inline constexpr const char* kNextBankTrigger = "MIDINextBankSetting";
inline constexpr const char* kPrevBankTrigger = "MIDIPrevBankSetting";
inline constexpr const char* kCycleInBank = "cycleNextPrevPresetInBank";
inline constexpr const char* kMIDIOutForProgramChange = "midiOutForProgramChangeEnabled";
inline constexpr const char* kMIDIOutForBankSelect = "midiOutForBankSelectEnabled";
inline constexpr const char* kInputParams = "inputParams";
inline constexpr const char* kPrivateInputParams = "privInputParams";
inline constexpr const char* kInputStrings = "inputStrings";
inline constexpr const char* kInputCurves = "inputCurves";
inline constexpr const char* kInputSurfaces = "inputSurfaces";
inline constexpr const char* kInputCustomProperties = "inputCustomProperties";
inline constexpr const char* kInternalDSPState = "internalDSPState";
inline constexpr const char* kOutputParams = "outputParams";
// CPluginGUIStateSection passes the reading and writing of this section to the plug-in's
// ICustomPluginGUI.
inline constexpr const char* kGUI = "GUI";
// Context attributes.
inline constexpr const char* kApplicativeContext = "ApplicativeContext";
// Like the attribute above it, this belongs to the context and not to the document.
// ApplicativeContexts.cpp spells "ApplicativeContext" as its own literal, so a change to that text
// has to be made in both places.
inline constexpr const char* kHostControllerLocked = "host_controller_locked";
// The folder under the factory presets folder where older factory preset paths are looked for.
inline constexpr const char* kFactoryPresetsSubFolder = "Factory Presets";

} // namespace Vesk::Audio::Plugin::StateKeys
