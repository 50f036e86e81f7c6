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
inline constexpr int kLanguageTableTooSmall = 53;  // "%s": the table's length
inline constexpr int kLanguageWriteFailed = 55;
inline constexpr int kLanguagesProgrammed = 56;
inline constexpr int kLanguageStoreFailed = 57;  // "%s": the bus error
inline constexpr int kNoController = 63;
inline constexpr int kActiveLanguageCaption = 314;
inline constexpr int kActiveLanguageLabel = 315;
inline constexpr int kTwoLanguagesAtMost = 323;
inline constexpr int kChooseLanguagesCaption = 374;
inline constexpr int kChooseLanguagesLabel = 375;
inline constexpr int kOkButton = 184;
// The progress window.
inline constexpr int kCancelQuestion = 49;
inline constexpr int kCancelCaption = 50;
inline constexpr int kCancelButton = 185;
inline constexpr int kWaitHeader = 317;
inline constexpr int kStepLoading = 318;
inline constexpr int kStepFirmware = 319;
inline constexpr int kStepReconnect = 320;
inline constexpr int kStepDownloading = 321;
inline constexpr int kStepLanguages = 322;
inline constexpr int kStepSelecting = 324;
inline constexpr int kLanguageCounterOf = 325;
inline constexpr int kStepWebFileSystem = 602;
inline constexpr int kDeviceNumber = 623;  // "%s": the unit's number
inline constexpr int kCaptionController = 598;
inline constexpr int kCaptionPumpUnits = 599;
inline constexpr int kCaptionEthernet = 600;
inline constexpr int kCaptionSms = 601;
inline constexpr int kCaptionDimmerPumps = 906;
inline constexpr int kCaptionDimmerLights = 944;
// The controller firmware update.
inline constexpr int kBackupFailed = 54;
inline constexpr int kUpdateFileInvalid = 59;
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
inline constexpr int kConnectingCaption = 220;
inline constexpr int kSearchingBootLoaders = 597;
inline constexpr int kModelChoiceCaption = 857;
inline constexpr int kModelChoiceExplanation = 879;
inline constexpr int kModelChoiceWarning = 880;
inline constexpr int kControllerSheet = 373;
inline constexpr int kDosingSheet = 427;
inline constexpr int kCommunicationSheet = 878;
// The module libraries.
inline constexpr int kEthernetLibraryUnreadable = 616;
inline constexpr int kEthernetCaption = 556;
inline constexpr int kSmsLibraryUnreadable = 719;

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
                                    kCommunicationSheet};

}  // namespace reefdesk::updates::texts
