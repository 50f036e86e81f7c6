// The text numbers of the update windows and flows, each a row of the text
// catalogue.
#pragma once

#include <array>

namespace reefdesk::updates::texts {

// Captions of the update boxes.
inline constexpr int kControllerUpdateCaption = 17;
inline constexpr int kLanguagesCaption = 19;
// Language programming.
inline constexpr int kNoUnitAnswered = 46;
inline constexpr int kLanguageImageMissing = 51;
inline constexpr int kNoLanguageInLibrary = 52;
// TSystemUpdate::Text fetches a row by its number alone, so a row with "%s" needs its value put in
// by whoever shows it.
inline constexpr int kLanguageTableTooSmall = 53;  // "%s": the table's length
// The number 54 just before this one is kBackupFailed, in the controller group.
inline constexpr int kLanguageWriteFailed = 55;
inline constexpr int kLanguagesProgrammed = 56;
inline constexpr int kLanguageStoreFailed = 57;  // "%s": the bus error
inline constexpr int kNoController = 63;
inline constexpr int kActiveLanguageCaption = 314;
inline constexpr int kActiveLanguageLabel = 315;
// This number lies inside the run of step texts, between kStepLanguages (322) and kStepSelecting
// (324), so that run cannot be walked as a range.
inline constexpr int kTwoLanguagesAtMost = 323;
inline constexpr int kChooseLanguagesCaption = 374;
inline constexpr int kChooseLanguagesLabel = 375;
inline constexpr int kOkButton = 184;
// The progress window.
inline constexpr int kCancelQuestion = 49;
inline constexpr int kCancelCaption = 50;
inline constexpr int kCancelButton = 185;
inline constexpr int kWaitHeader = 317;
// There are seven step texts but TFormAggiorna has only six rows, so one row each cannot show them
// all; SetMode decides which steps an update kind gets.
inline constexpr int kStepLoading = 318;
inline constexpr int kStepFirmware = 319;
inline constexpr int kStepReconnect = 320;
inline constexpr int kStepDownloading = 321;
// The step that has the language counter beside it, row 5 of the window (kLanguageStep).
inline constexpr int kStepLanguages = 322;
inline constexpr int kStepSelecting = 324;
// Belongs to the language counter, which the window shows in the form "(2 of 5)".
inline constexpr int kLanguageCounterOf = 325;
inline constexpr int kStepWebFileSystem = 602;
// The counter for updates that go through several units; SetDeviceNumber supplies the number.
inline constexpr int kDeviceNumber = 623;  // "%s": the unit's number
// TFormAggiorna has a mode for sensor units as well, but this run has no caption for it; the
// sensor units' title is kSensorUnitsTitle, among the unit updater texts.
inline constexpr int kCaptionController = 598;
inline constexpr int kCaptionPumpUnits = 599;
// Also the caption of the warning about old modules that TSystemUpdate::UpdateEthernet shows, so a
// new wording appears in both places.
inline constexpr int kCaptionEthernet = 600;
inline constexpr int kCaptionSms = 601;
inline constexpr int kCaptionDimmerPumps = 906;
inline constexpr int kCaptionDimmerLights = 944;
// The controller firmware update.
inline constexpr int kBackupFailed = 54;
inline constexpr int kUpdateFileInvalid = 59;
// One "%s" takes two values, so error and code have to be joined into one string first; the same
// holds for kFirmwareTransferFailed.
inline constexpr int kFinalStoreFailed = 60;  // "%s": the bus error and code
inline constexpr int kControllerSilent = 61;
inline constexpr int kFirmwareTransferFailed = 62;  // "%s": the result and code
inline constexpr int kUpdateFileMissing = 376;
inline constexpr int kFileDateOf = 377;
inline constexpr int kFirmwareChoiceCaption = 378;
inline constexpr int kFirmwareChoiceLabel = 379;
inline constexpr int kFirmwareLatest = 380;
inline constexpr int kFirmwareEarlier = 381;
inline constexpr int kFirmwareOtherFiles = 382;
// Caption of the wait window that SearchBootLoaders keeps open during its search;
// kSearchingBootLoaders is the text inside it.
inline constexpr int kConnectingCaption = 220;
inline constexpr int kSearchingBootLoaders = 597;
inline constexpr int kModelChoiceCaption = 857;
inline constexpr int kModelChoiceExplanation = 879;
inline constexpr int kModelChoiceWarning = 880;
// Also names the controller in the system update question, so it has to read well in front of the
// version word.
inline constexpr int kControllerSheet = 373;
// Likewise names the dosing pumps in the system update question.
inline constexpr int kDosingSheet = 427;
inline constexpr int kCommunicationSheet = 878;
// The module libraries.
inline constexpr int kEthernetLibraryUnreadable = 616;
// Easily confused with kCaptionEthernet (600) and kEthernetLine (510), which are different rows.
inline constexpr int kEthernetCaption = 556;
inline constexpr int kSmsLibraryUnreadable = 719;

// The Ethernet and SMS module updates.
inline constexpr int kEthernetFileMissing = 609;
inline constexpr int kEthernetLibraryNotLoaded = 610;
inline constexpr int kEthernetFirmwareFailed = 611;  // "%s": the download result
inline constexpr int kEthernetFirmwareUnreadable = 613;
inline constexpr int kEthernetFileSystemFailed = 614;  // "%s": the memory error
inline constexpr int kEthernetNotBack = 615;
inline constexpr int kEthernetUpdated = 626;
inline constexpr int kSmsFileMissing = 712;
inline constexpr int kSmsLibraryNotLoaded = 713;
inline constexpr int kSmsMarkerNotWritten = 714;
inline constexpr int kSmsFirmwareFailed = 715;  // "%s": the download result
inline constexpr int kSmsUpdated = 716;
inline constexpr int kSmsFirmwareUnreadable = 717;
inline constexpr int kSmsNotBack = 718;
// 719, the number before this one, is kSmsLibraryUnreadable, in the library group.
inline constexpr int kSmsImageFailed = 720;  // "%s": the write's error
inline constexpr int kSmsMarkerNotValid = 721;
// The unit updaters: title, missing file, unreadable file, failed unit
// ("%s": the download result) and done, per kind.
inline constexpr int kPumpUnitsMissing = 604;
// For this kind and both dimmer kinds the four texts follow each other as missing, unreadable,
// failed, done.
inline constexpr int kPumpUnitsUnreadable = 605;
inline constexpr int kPumpUnitsFailed = 606;
inline constexpr int kPumpUnitsDone = 607;
// The sensor units' rows are in another order: failed, title, done, missing, unreadable. A text
// can therefore not be reached by adding a fixed offset to a kind's first number.
inline constexpr int kSensorUnitsFailed = 882;
inline constexpr int kSensorUnitsTitle = 883;
inline constexpr int kSensorUnitsDone = 884;
inline constexpr int kSensorUnitsMissing = 885;
inline constexpr int kSensorUnitsUnreadable = 886;
// One set serves the dimmer pumps as a whole; only the system update question has texts that tell
// the two variants apart.
inline constexpr int kDimmerPumpsMissing = 907;
inline constexpr int kDimmerPumpsUnreadable = 908;
inline constexpr int kDimmerPumpsFailed = 909;
inline constexpr int kDimmerPumpsDone = 910;
// One set here too, although the table of kinds has two rows for dimmer lights.
inline constexpr int kDimmerLightsMissing = 945;
inline constexpr int kDimmerLightsUnreadable = 946;
inline constexpr int kDimmerLightsFailed = 947;
inline constexpr int kDimmerLightsDone = 948;
// The system update.
inline constexpr int kVersionWord = 44;
// The sensor units' line in the question; UpdateQuestion puts the version word and the version
// after it.
inline constexpr int kSensorUnitsLine = 86;
inline constexpr int kEthernetLine = 510;
// The first line of the question; the due kinds follow below it, and kUpdateNow closes it.
inline constexpr int kUpdatesAvailable = 590;
// Shared by three boxes: the update question, the question about the dimmer pump programs and the
// up-to-date message.
inline constexpr int kSystemUpdateCaption = 591;
inline constexpr int kUpdateNow = 593;
// Both the SMS module's line in the question and the caption of the kOldSmsFirmware warning.
inline constexpr int kSmsLine = 595;
// Shown only after a manual check; the check after a connect ends silently when nothing is due.
inline constexpr int kSystemUpToDate = 603;
// The warning's text, not to be confused with the version limit of the same name in
// system_update.cpp; the texts:: prefix keeps them apart there.
inline constexpr int kOldEthernetModule = 710;
// Both dimmer light rows of the table use this text without a suffix, so if both are due the
// question has two lines that differ at most in the version.
inline constexpr int kDimmerLightsLine = 817;
// Shown whenever the module's old firmware flag is set, even when no update is due and also in the
// check after a connect.
inline constexpr int kOldSmsFirmware = 897;
// Never stands alone in the question: one of the two variant texts follows it after a space.
inline constexpr int kDimmerPumpsLine = 899;
// Asked as a Yes/No question when the controller is due and its version is 7.00 or lower. Yes
// clears the programs before the first update starts; No ends the whole system update.
inline constexpr int kDimmerPumpProgramsCleared = 975;
inline constexpr int kDimmerPumpsVariant0 = 1045;
inline constexpr int kDimmerPumpsVariant1 = 1046;
// Shown once however many boot loaders were found at address 0, and only after the command to
// leave has gone to each. Its caption is a fixed word in the code, not a row of the catalogue.
inline constexpr int kBootLoadersAtAddress0 = 1071;

// Holds every text number declared above, so that code can go through them all. The array takes
// its size from the list, and a constant left out causes no compile error, so a new one has to be
// added here by hand. The order is not quite that of the declarations: the module library texts
// come before the controller update's.
inline constexpr std::array kAll = {kControllerUpdateCaption,
                                    kLanguagesCaption,
                                    kNoUnitAnswered,
                                    kLanguageImageMissing,
                                    kNoLanguageInLibrary,
                                    kLanguageTableTooSmall,
                                    kLanguageWriteFailed,
                                    kLanguagesProgrammed,
                                    kLanguageStoreFailed,
                                    kNoController,
                                    kActiveLanguageCaption,
                                    kActiveLanguageLabel,
                                    kTwoLanguagesAtMost,
                                    kChooseLanguagesCaption,
                                    kChooseLanguagesLabel,
                                    kOkButton,
                                    kCancelQuestion,
                                    kCancelCaption,
                                    kCancelButton,
                                    kWaitHeader,
                                    kStepLoading,
                                    kStepFirmware,
                                    kStepReconnect,
                                    kStepDownloading,
                                    kStepLanguages,
                                    kStepSelecting,
                                    kLanguageCounterOf,
                                    kStepWebFileSystem,
                                    kDeviceNumber,
                                    kCaptionController,
                                    kCaptionPumpUnits,
                                    kCaptionEthernet,
                                    kCaptionSms,
                                    kCaptionDimmerPumps,
                                    kCaptionDimmerLights,
                                    kEthernetLibraryUnreadable,
                                    kEthernetCaption,
                                    kSmsLibraryUnreadable,
                                    kBackupFailed,
                                    kUpdateFileInvalid,
                                    kFinalStoreFailed,
                                    kControllerSilent,
                                    kFirmwareTransferFailed,
                                    kUpdateFileMissing,
                                    kFileDateOf,
                                    kFirmwareChoiceCaption,
                                    kFirmwareChoiceLabel,
                                    kFirmwareLatest,
                                    kFirmwareEarlier,
                                    kFirmwareOtherFiles,
                                    kConnectingCaption,
                                    kSearchingBootLoaders,
                                    kModelChoiceCaption,
                                    kModelChoiceExplanation,
                                    kModelChoiceWarning,
                                    kControllerSheet,
                                    kDosingSheet,
                                    kCommunicationSheet,
                                    kEthernetFileMissing,
                                    kEthernetLibraryNotLoaded,
                                    kEthernetFirmwareFailed,
                                    kEthernetFirmwareUnreadable,
                                    kEthernetFileSystemFailed,
                                    kEthernetNotBack,
                                    kEthernetUpdated,
                                    kSmsFileMissing,
                                    kSmsLibraryNotLoaded,
                                    kSmsMarkerNotWritten,
                                    kSmsFirmwareFailed,
                                    kSmsUpdated,
                                    kSmsFirmwareUnreadable,
                                    kSmsNotBack,
                                    kSmsImageFailed,
                                    kSmsMarkerNotValid,
                                    kPumpUnitsMissing,
                                    kPumpUnitsUnreadable,
                                    kPumpUnitsFailed,
                                    kPumpUnitsDone,
                                    kSensorUnitsFailed,
                                    kSensorUnitsTitle,
                                    kSensorUnitsDone,
                                    kSensorUnitsMissing,
                                    kSensorUnitsUnreadable,
                                    kDimmerPumpsMissing,
                                    kDimmerPumpsUnreadable,
                                    kDimmerPumpsFailed,
                                    kDimmerPumpsDone,
                                    kDimmerLightsMissing,
                                    kDimmerLightsUnreadable,
                                    kDimmerLightsFailed,
                                    kDimmerLightsDone,
                                    kVersionWord,
                                    kSensorUnitsLine,
                                    kEthernetLine,
                                    kUpdatesAvailable,
                                    kSystemUpdateCaption,
                                    kUpdateNow,
                                    kSmsLine,
                                    kSystemUpToDate,
                                    kOldEthernetModule,
                                    kDimmerLightsLine,
                                    kOldSmsFirmware,
                                    kDimmerPumpsLine,
                                    kDimmerPumpProgramsCleared,
                                    kDimmerPumpsVariant0,
                                    kDimmerPumpsVariant1,
                                    kBootLoadersAtAddress0};

}  // namespace reefdesk::updates::texts
