// THydroDataModule: the program's one data module. It owns the bus
// connection, the translator of user-interface texts, the PC settings, the
// data list that models the whole controller system, the unit conversions
// and the poll timer, and keeps the run-time state that every window shares.
// Windows reach it through the global HydroDataModule.
//
// Every device, data item and transformation of the data dictionary is a
// member of the same name (HydroDataModule->Agenda, ->Master,
// ->TransformationData), made from the dictionary's table when the data
// module is constructed. The data module talks to the user only through the
// TUiService it is given and to the main window only through the
// TMainWindowSink the main window hands it, so that it runs without a screen.
#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "alarm_flags.h"
#include "clock_pair.h"
#include "connection/kry_ms_connection.h"
#include "data_dictionary.h"
#include "datamodel/data_item.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "datamodel/transformations.h"
#include "date_time_serial.h"
#include "definition_table.h"
#include "event_binding.h"
#include "ext_memory_handler.h"
#include "idle_action.h"
#include "light_curve.h"
#include "load_progress_window.h"
#include "mail_text_layout.h"
#include "mail_texts_node.h"
#include "main_window_sink.h"
#include "network_probe.h"
#include "pairing_model.h"
#include "pc_clock.h"
#include "peresources/resource_library.h"
#include "poll_schedule.h"
#include "pump_programs.h"
#include "registry/kry_registry_data.h"
#include "sensor_kinds.h"
#include "sensor_programs.h"
#include "sms_image.h"
#include "status_cache.h"
#include "tick_clock.h"
#include "translator/translator.h"
#include "ui_service.h"
#include "update_progress_window.h"
#include "validity_windows.h"

class QIODevice;

namespace reefdesk {

class THydroDataModule {
 public:
  // The registry key of the PC settings and the language library's file.
  static constexpr const char* kRegistryKeyName = "Software\\SolVanta\\Reefdesk";
  static constexpr const char* kLanguageLibrary = "Languages.dll";

  // Builds the components and runs the construction steps; it becomes the
  // one instance HydroDataModule points to. A second instance while one
  // lives is refused with std::logic_error.
  explicit THydroDataModule(TUiService& ui);
  // Runs DataModuleDestroy, then releases the components: the data list
  // first, the PC settings last (which writes them).
  ~THydroDataModule();

  THydroDataModule(const THydroDataModule&) = delete;
  THydroDataModule& operator=(const THydroDataModule&) = delete;

  // The main window, once it exists; none before it is made and after it is
  // gone.
  void SetMainWindow(TMainWindowSink* mainWindow) { FMainWindow = mainWindow; }
  TMainWindowSink* MainWindow() const { return FMainWindow; }
  TUiService& Ui() const { return FUi; }

  // ---- Components ---------------------------------------------------------
  // Declared in the order they are made; released in the reverse order.
  const std::unique_ptr<TKryRegistryData> KryRegistryData;
  const std::unique_ptr<TTranslator> Translator;
  const std::unique_ptr<TKryMsConnection> KryMsConnection;

 private:
  // The transformations, indexed by dictionary::TransformationId; the named
  // members below point into it.
  std::vector<std::unique_ptr<TBaseTransformation>> FTransformations;

 public:
  // Owns the devices, which own their data items.
  const std::unique_ptr<TKryDataList> KryDataList;
  // The poll timer; its handler comes with the poll.
  const std::unique_ptr<QTimer> TimerRefresh;

  // ---- The dictionary's named members -----------------------------------
#define DICTIONARY_DEVICE(name, model, client) TMsDevice* name = nullptr;
#define DICTIONARY_ITEM(device, name, serialCode, dataSize, shape, flags) \
  TMsBaseData* name = nullptr;
#define DICTIONARY_LINEAR_TRANSFORMATION(name, a, b, c, d) TLinearTransformation* name = nullptr;
#define DICTIONARY_CUSTOM_TRANSFORMATION(name, toEcu, toUser) TCustomTransformation* name = nullptr;
#include "data_dictionary.def"

  // The component of a dictionary row.
  TMsDevice* Device(dictionary::DeviceId device) const;
  TMsBaseData* Item(dictionary::ItemId item) const;
  TBaseTransformation* Transformation(dictionary::TransformationId transformation) const;

  // Handlers the dictionary binds by name that the data module does not
  // provide yet, each named once, in the order the dictionary lists them.
  const std::vector<std::string>& UnboundEventHandlers() const { return FUnboundHandlers; }

  // ---- Custom transformations (raw integers, user values as doubles) ----
  void TransformationDensitySemiOldConvertToUser(TCustomTransformation& sender, int ecuValue,
                                                 double& convertedValue);
  void TransformationDensitySemiOldConvertToEcu(TCustomTransformation& sender, double userValue,
                                                int& convertedValue);
  void TransformationPsuConvertToUser(TCustomTransformation& sender, int ecuValue,
                                      double& convertedValue);
  void TransformationPsuConvertToEcu(TCustomTransformation& sender, double userValue,
                                     int& convertedValue);
  void TransformationRedoxConvertToUser(TCustomTransformation& sender, int ecuValue,
                                        double& convertedValue);
  void TransformationRedoxConvertToEcu(TCustomTransformation& sender, double userValue,
                                       int& convertedValue);

  // ---- Lifetime -----------------------------------------------------------
  // The destruction steps: external memory handler, Disconnect, controller
  // languages, update library. Safe to run more than once.
  void DataModuleDestroy();

  // ---- Update library -------------------------------------------------------
  // The controller update library the update flows use, read as data, never
  // run, and loaded by the first service that needs it. A new path unloads
  // the library of the old one; the same path keeps it.
  void SetUpdateLibraryPath(const QString& path);
  // Opens the library of FUpdateLibraryPath and reads its language and
  // firmware counts (0 when missing) and its language names; false when the
  // file is missing or not a library.
  bool LoadUpdateLibrary();
  // RCDATA 20000 read again; 0 when missing or the library does not load.
  int GetUpdateFirmwareCount();
  // RCDATA 23000; 0 when missing or the library does not load.
  int GetUpdateCompatibilityValue();
  // "" outside the names read.
  QString GetUpdateLanguageName(int index);
  // "FILE" image identifier deciphered into a buffer of its own: the plain
  // length (32 bits, little-endian), then the plain bytes. None when the
  // library does not load or the image is missing or too short.
  std::optional<std::vector<std::uint8_t>> LoadEncryptedUpdateImage(int identifier);
  // The same image deciphered into stream from its start, left at position
  // 0. A missing or empty image or a failed decipher releases the library
  // (the next service opens it again from the same path); false.
  bool LoadUpdateImageStream(int identifier, QIODevice* stream);
  // Releases the update library and forgets its path, counts and names.
  // Safe when nothing is loaded.
  void UnloadUpdateLibrary();

  // ---- Connect and disconnect ---------------------------------------------
  // Joins the bus and takes over the controller system. Mode 0 joins only,
  // 1 also sets up the controller, 2 (the main window's) also reads every
  // unit behind a wait window, 3 does so with a patient join. Shows its own
  // messages; the result is IsConnected.
  bool Connect(std::uint8_t mode);
  // The controller accepts this program's version; shows why not.
  bool CheckProgramVersion();
  // The program's file version: major and minor in the high and low half of
  // the first word, release and build in the second.
  void GetProgramFileVersion(unsigned& mostSignificant, unsigned& leastSignificant);
  // 0 into every output state of every power unit that the controller's
  // codes do not hold (a code of 112 and above, or 65).
  void ClearPowerUnitOutputStates();
  // The names of the languages the controller holds; the list stays empty
  // when any of them cannot be read.
  void ReadControllerLanguageNames();
  // "" outside 0 .. count - 1.
  QString GetControllerLanguageName(int index);
  // Compared without regard to case.
  bool HasControllerLanguage(const QString& name);
  int GetControllerLanguageCount();
  // The units keep the echo mode the bus library set up when it joined
  // them: a change of the unit's echo alone would leave the line's echo
  // check out of step, so these send nothing.
  void SetDeviceEchoOff(TMsDevice& device);
  void SetDeviceEchoOn(TMsDevice& device);
  // Stops all traffic at once and leaves the disconnect to the main loop's
  // next idle moment; IsConnected is false from here.
  void ScheduleDisconnect();
  // The deferred disconnect, through the main window when there is one.
  void DoIdleDisconnect();
  // The data list's errors: the connection ends and the user is told.
  void KryDataListError(TComponent& sender, TMsComponentErrorCode error, int busError,
                        TAbortMode& abortMode);
  // The idle disconnect waits while one of these lives: Connect, a poll
  // cycle and a configuration load hold one.
  connect::TIdleAction& IdleDisconnect() { return FIdleDisconnect; }

  // ---- Connection state ---------------------------------------------------
  // Lets go of the controller system: bus, devices, languages, poll,
  // selections; the data list reports no errors afterwards.
  void Disconnect();
  // The bus is connected, the controller has an instance and no disconnect
  // is pending.
  bool IsConnected();
  // 0 stops the poll timer, 1 keep-alive every 2000 ms, 2 full poll every
  // 250 ms.
  void SetRefreshMode(std::uint8_t mode);

  // ---- Poll ----------------------------------------------------------------
  // TimerRefresh's handler: in keep-alive mode one read of the controller, in
  // full-poll mode one cycle of the schedule. A cycle asked for while one
  // runs (from a message box or the events processed inside it) returns at
  // once.
  void TimerRefreshTimer();
  // Read the selected unit's states into its status-cache entry.
  void PollSensorValue();
  void PollPumpUnit();
  void PollDimmerLightUnit();
  void PollDimmerPumpUnit();
  // Writes each power unit's merged output states into its StatoUscite:
  // changed elements at once, the whole list every 400 to 800 s.
  void MergeOutputStates();
  // The nine selections of units and elements, kept over a cycle.
  void SaveSelection();
  void RestoreSelection();

  // ---- Status cache: ticks, records, sensor and blackout programmes -------
  // The tick count every timed decision reads: monotonic milliseconds,
  // signed, from the clock the data module is given (the machine's own
  // unless a test gives another, which must outlive the data module).
  std::int64_t TickCount() const { return FTickClock->NowMs(); }
  void SetTickClock(const TTickClock& clock) { FTickClock = &clock; }
  // The seed of the random delays between full downloads of a power unit's
  // output states; without one, each connect draws a seed of its own.
  void SetDownloadRandomSeed(std::optional<std::uint32_t> seed) { FDownloadSeed = seed; }
  // Makes the status cache from the controller's tables read at connect;
  // nothing without a controller. An old cache is freed first.
  void BuildStatusCache();
  void FreeStatusCache();
  // Replaces a curve number of CurveRiferimenti by the curve's value at the
  // controller's time; false, the number unchanged, for a curve that does not
  // exist or is not set.
  bool InterpolateReferenceCurve(int& reference);
  // The poll's evaluations once every sensor has been read; nothing when not
  // connected or without power units.
  void EvaluateSensorPrograms();
  void ComputeBlackoutStates();
  // The locks of the sensors' output programmes (ProgrammiUscite entries).
  void SetProgramState(int program, std::uint8_t state);
  bool IsOutputProgramLocked(int program);
  void UnlockSensorPrograms(int sensor);
  bool HasLockedSensorProgram(int sensor);
  // Complex programmes' time codes and locks.
  static std::int64_t TimeCodeToMs(std::uint16_t code);
  static std::uint16_t MsToTimeCode(std::int64_t ms);
  bool IsComplexProgramLocked(int program);
  void LockComplexProgram(int program);
  void UnlockComplexProgram(int program);
  // For the disconnect, while connected: the sensors' last readings and the
  // complex programmes' counters back to the controller, and the SMS
  // module's status polling off.
  void SaveComplexCounters();
  // Command 136 [parameter][value] to the SMS module; false without one.
  bool SetSmsModuleParameter(std::uint8_t value, std::uint8_t parameter);
  // A command to the SMS module: its reply data, none without a module or
  // when the command fails.
  std::optional<std::vector<std::uint8_t>> SendSmsModuleCommand(
      const commands::CommandRequest& request);
  // Makes the Ethernet module the controller names the selected instance of
  // its device and the bus library's current unit; false without one.
  bool SelectEthernetModule();
  // A command to the Ethernet module: its reply data, none without a module
  // or when the command fails.
  std::optional<std::vector<std::uint8_t>> SendEthernetModuleCommand(
      const commands::CommandRequest& request);

  // ---- Status and alarm texts ---------------------------------------------
  // The system's state as status-bar flags; 0 when not connected.
  int GetAlarmFlags();
  // The hint of a status-bar flag: a heading and the units concerned; empty
  // when not connected and for kinds without a text.
  QString BuildAlarmText(int kind);
  // ---- Controller clock ---------------------------------------------------
  // Takes the controller clock anew from the unit that keeps it (the power
  // unit DispositivoTimer names, else the controller); a unit that lost its
  // clock is given the PC-derived one. False when not connected, when no
  // unit can be selected or when the read fails.
  bool ResyncControllerClock();
  // The controller's date (whole days) and time of day (the fraction) now,
  // following the PC clock from the last resync or setting.
  TDateTime GetControllerDate();
  TDateTime GetControllerTime();
  // Sets the controller's date, keeping the time of day it shows now, sends
  // it to every unit and brings the time-zone table up to date.
  void SetControllerDate(TDateTime date);
  // Sets the controller's time of day, keeping the date it shows now, and
  // sends it to every unit.
  void SetControllerTime(TDateTime time);
  // Sends the controller clock now to every unit with one broadcast; forced
  // makes every unit take it.
  void SendDateTimeBroadcast(bool forced);
  // Fills the Ethernet module's UtcTimeOffsetTable from the PC's time zone,
  // from the controller's date on; nothing when there is no module or table,
  // no change of offset ahead, or the table starts with the same change.
  void WriteTimeZoneTable();
  // The date-time of a controller time stamp (seconds of the day, day number).
  TDateTime DeviceTimeToDateTime(int seconds, int day);
  // Midnight of the day a yearly rule names (weekday 0 Sunday to 6 Saturday;
  // occurrence 5 the last); 0 when it names none.
  TDateTime GetTimeZoneTransitionDate(std::uint16_t year, std::uint16_t month,
                                      std::uint16_t occurrence, std::uint16_t weekday);
  // The PC clock and time zone the controller clock follows; the machine's
  // own unless a test gives another.
  void SetPcClock(std::unique_ptr<TPcClock> pcClock) { FPcClock = std::move(pcClock); }
  const TPcClock& PcClock() const { return *FPcClock; }
  // The wait after a lost clock; a real one unless a test gives another.
  void SetSleeper(std::unique_ptr<TSleeper> sleeper) { FSleeper = std::move(sleeper); }
  // The pauses the pages make between writes a unit needs time for.
  TSleeper& Sleeper() const { return *FSleeper; }

  // ---- Unit presence, selection and naming --------------------------------
  // Presence: the kind's device has read units, its controller table is
  // defined and loaded, and an entry names a unit below the slave count.
  bool HasSensorKind(int kind);
  bool HasPowerUnits();
  bool HasPumpUnits();
  bool HasDimmerLightUnits();
  bool HasDimmerPumpUnits();
  bool HasEthernetModule();
  bool HasSmsModule();
  bool HasComplexPrograms();
  bool HasSequences();
  bool HasFunctionKeys();
  // Selection: an index outside the table, or an output, pump or channel
  // outside 0 (-1 for a dimmable pump) to the unit's count, changes nothing.
  void SelectPowerUnit(int index);
  void SelectPowerUnitOutput(int output);
  void SelectPumpUnit(int index);
  void SelectPump(int pump);
  void SelectDimmerLightUnit(int index);
  void SelectDimmerLightChannel(int channel);
  void SelectDimmerPumpUnit(int index);
  void SelectDimmerPump(int pump);
  // The address (outputs false) or output count of a DefinizioneCiabatte
  // entry, whichever layout the controller has.
  double GetPowerUnitField(int index, bool outputs);
  void AdaptPowerUnitTableLayout();
  void DefinizioneCiabatteCustomUploadData(TMsBaseData& sender, TLoadOperation& operation);
  void DefinizioneCiabatteCustomDownloadData(TMsBaseData& sender, TLoadOperation& operation);
  void ProgrammiPompeCustomDownloadData(TMsBaseData& sender, TLoadOperation& operation);
  // The current unit could be selected on the bus and its session is open.
  bool IsSelectedPowerUnitOnline();
  bool IsSelectedPumpUnitOnline();
  bool IsSelectedDimmerLightOnline();
  bool IsSelectedDimmerPumpOnline();
  // From the status cache: -1 when not connected or unknown.
  int GetCachedOutputState(int unitIndex, int output);
  // By status-cache entry; false outside the cache.
  bool IsPowerUnitAvailable(int entry);
  bool IsSensorAvailable(int entry);
  bool IsPumpUnitAvailable(int entry);
  bool IsDimmerLightAvailable(int entry);
  bool IsDimmerPumpAvailable(int entry);
  // 255 when unknown.
  std::uint8_t GetControllerHardwareRevision();
  // -1 for an index outside the slave count.
  int GetDimmerPumpHardwareRevision(int index);
  // The name of (address, element) in NomiDispositivi: "" when none.
  QString GetDeviceName(int address, int element);
  void SetDeviceName(int address, int element, const QString& name);
  QString GetSelectedPowerUnitName();
  QString GetSelectedSensorName();
  QString GetSelectedPumpUnitName();
  QString GetSelectedDimmerLightName();
  QString GetSelectedDimmerPumpName();
  QString FormatPowerUnitName(const QString& name, int index);
  QString FormatSensorName(const QString& name, int index);
  QString FormatPumpUnitName(const QString& name, int index);
  QString FormatDimmerLightName(const QString& name, int index);
  QString FormatDimmerPumpName(const QString& name, int index);
  // The controller's table of sensors, one entry per probe.
  TDefinitionTable SensorTable();
  // The controller's table of dimmable-light modules, one entry per module.
  TDefinitionTable DimmerLightTable();

 private:
  TDefinitionTable PowerUnitTable();
  TDefinitionTable PumpUnitTable();
  TDefinitionTable DimmerPumpTable();
  TDefinitionTable EthernetModuleTable();
  TDefinitionTable SmsModuleTable();
  // The kind's device has read units, its table is defined and loaded, the
  // slave list is loaded, and an entry names a unit.
  bool HasUnitsOf(const TMsDevice& device, const TDefinitionTable& table);

 public:
  // ---- Times of day -------------------------------------------------------
  // seconds: a time of day, 0..86399 (others are taken on the clock's face).
  TDateTime SecondsToTime(int seconds);
  int TimeToSeconds(TDateTime time);

  // ---- Power-unit outputs: blackout programmes and function keys ----------
  // The blackout operations write each changed field of ProgrammiBlackOut at
  // once; a page opens a delayed write around them for one transfer.
  void ReorderBlackoutProgram(int index);
  void SwapBlackoutPrograms(int a, int b);
  int FindBlackoutProgram(int unitEntry, int output);
  void DeleteBlackoutProgram(int index);
  // The output of the selected power unit is held off by a blackout
  // programme (state code 50).
  bool IsOutputInBlackout(int output);
  // Seconds since the power came back, advanced by the poll's clock since the
  // controller's counter was read.
  unsigned GetBlackoutCounterSeconds();
  // 0 none, 1 old layout (ShortCutTasti), 2 new layout (ShortCutTastiNEW).
  int GetFunctionKeyLayout();
  int GetFunctionKeyType(int key);
  void SetFunctionKeyType(int key, std::uint8_t type);
  int GetFunctionKeyTime(int key);
  // Seconds beyond what the layout holds are stored as its largest time.
  void SetFunctionKeyTime(int key, unsigned seconds);
  int GetFunctionKeyMaxTime();
  // After a firmware update that brought the new layout: copies the old
  // words, still held from before, into the controller's new records.
  void UpgradeFunctionKeys();

  // ---- Sensor kinds and the current sensor -----------------------------
  // Makes entry index of DefinizioneSensori the current sensor and applies
  // its kind; an index outside the table changes nothing.
  void SelectSensor(int index);
  // Stores the current sensor's unit-of-measure code as its kind allows and
  // selects the sensor again.
  void SetSensorUnit(int code);
  // The current kind lets the user choose the unit: 0, 4 and 6.
  bool SensorKindHasUnitChoice();
  // Applies the kind table; false for a kind above 8 (the neutral row).
  bool SetupSensorKind(unsigned kind);
  // Limit 0..7 of the current kind in user units (3 and 4 as stored).
  double GetSensorLimit(int which);
  // The current sensor's last polled value in user units; 0 without one.
  double GetSelectedSensorValue();
  QString GetDigitalStateText(int reading);
  // DeltaMax of every output programme to 0, written at once.
  void ResetOutputProgramDeltaMax();
  // While a configuration file from a controller up to firmware 7.00 is
  // written back: DeltaMax reset first, then the normal write.
  void ProgrammiUsciteCustomDownloadData(TMsBaseData& sender, TLoadOperation& operation);

  // ---- Complex programmes: row tables, condition fields, older firmware ---
  // kind and model select the rows of DimmerXYTastiFunzione (row kind in
  // bits 6-7 of the first field, unit model in the second); -1 for the other
  // tables. Each change goes to the controller at once unless the caller
  // opened a delayed write.
  // The programme's own rows and the free ones.
  int CountComplexProgramRows(TMsBaseData& table, int program, int kind, int model);
  // single: programOrRow is a row; else every row of the programme.
  void DeleteComplexProgramRows(TMsBaseData& table, int programOrRow, bool single, int kind,
                                int model);
  // The first of count new rows; -1, with nothing changed, without room.
  int InsertComplexProgramRows(TMsBaseData& table, int program, int count, bool keep, int kind,
                               int model);
  // Field 0..9 of a condition row (6-8: bytes 2-7 as three 16-bit values);
  // -1 for another number or a row outside the table.
  double GetComplexRelationField(int row, int which);
  // Writes the fields the number names, then selects the current sensor again.
  void SetComplexRelationField(int row, int which, double value);
  // The condition record in step with the element size (10 or 7 bytes).
  void AdaptComplexRelationLayout();
  void RelazioniProgrammiComplessiCustomUploadData(TMsBaseData& sender, TLoadOperation& operation);
  void RelazioniProgrammiComplessiCustomDownloadData(TMsBaseData& sender,
                                                     TLoadOperation& operation);
  // Realigns the conditions to the controller's row size and turns each
  // programme's validity window into a time condition; a programme without
  // room ends it with a message.
  void AdaptComplexProgramsToFirmware(const std::vector<programs::TValidityWindow>& windows);
  void TempoValiditaXYCustomDownloadData(TMsBaseData& sender, TLoadOperation& operation);
  // Configuration files of older firmware: tables the file lacks are cleared
  // on the controller; items laid out otherwise are loaded cell by cell.
  void TempoProgrammiComplessiMissingFileData(TMsBaseData& sender);
  void RelazioniProgrammiComplessiMissingFileData(TMsBaseData& sender);
  void UsciteProgrammiComplessiMissingFileData(TMsBaseData& sender);
  void PompeProgrammiComplessiMissingFileData(TMsBaseData& sender);
  void UsciteManualeLoadChangedDataProperties(TMsBaseData& sender, QDomElement& data,
                                              TLoadOperation& operation);
  void RelazioniProgrammiComplessiLoadChangedDataProperties(TMsBaseData& sender, QDomElement& data,
                                                            TLoadOperation& operation);

  // ---- Complex programmes at run time -------------------------------------
  // The poll's entry point: called in every poll cycle from the first
  // completed round of the sensors on, between EvaluateSensorPrograms and
  // ComputeBlackoutStates. Runs every complex programme over the status cache
  // (run states and latches, output requests, dimmer levels, alarms) and
  // sends the doses due at once to their pump units. Nothing when not
  // connected, without complex programmes or their run-time records, or
  // without a unit they could act on or read. Talks to the bus only for the
  // doses; leaves the dosing-pump selection on the last unit dosed, which the
  // poll restores.
  void EvaluateComplexPrograms();
  // Whether condition row `row` of programme `program` holds now, raising
  // priority to its own when it does; false when not connected or without
  // the programme's run state.
  bool EvaluateComplexCondition(int row, int& priority, int program);

 private:
  struct TComplexProgramSources;

 public:
  // ---- Sequences and the test message --------------------------------------
  // Row numbers stay within the table; -1, -2 and 254 are results, never rows.
  void CompactSequenceRows();
  int FindFreeSequenceRow();
  int FindSequenceInsertRow(int sequence);
  int FindSequenceFirstRow(int sequence);
  int GetSequenceRowCount();
  int GetSequenceStepExtraRows(int row);
  int GetSequenceStepRow(int step);
  int CountSequenceExtraRows();
  void SelectSequence(int sequence);
  void SelectSequenceStep(int step);
  // count rows of kinds, devices, elements (each a byte) and values.
  int InsertSequenceStep(int sequence, int count, const int modes[], const int devices[],
                         const int elements[], const double values[]);
  int MakeRoomForSequenceRows(int count);
  // In one delayed write of the table.
  bool DeleteSequenceStep(int rows, bool keepName);
  void SwapSequenceRows(int a, int b);
  void MoveSequenceStep(int step);
  bool IsSequenceStepValid(int row);
  // 0 sent, 2 no SMS module, 3 module not answering, 4 command failed, 5 the
  // number or text refused by the message record (nothing sent).
  int SendSms(const QString& text, const QString& number);
  // The selected sequence (255 none), its first row, step and step row (-1
  // none); a message sent and not yet followed up by the poll.
  std::uint8_t FSequence = 255;
  int FSequenceFirstRow = -1;
  int FSequenceStep = -1;
  int FSequenceStepRow = -1;
  bool FSmsSent = false;
  // ---- Dimmer caches: dimmable-pump programmes, light curves, manual levels
  // Creation and release of the two caches, for BuildStatusCache and
  // FreeStatusCache: the programme cache when a dimmable-pump unit is on the
  // bus and ProgrammiDimmerPompe has rows; the six curves of every
  // dimmable-light unit on the bus whose table was read, each built.
  void CreateDimmerPumpProgramCache();
  void FreeDimmerPumpProgramCache();
  void CreateDimmerLightCurves();
  void FreeDimmerLightCurves();
  // The programme cache (records ordered by programme, ramp start, end).
  void BuildDimmerPumpProgramCache();
  // Writes the cache to every unit in one delayed write; the result is the
  // number of records that found no free row on their unit.
  int WriteDimmerPumpPrograms();
  void ClearAllDimmerPumpPrograms(bool delayed);
  bool IsDimmerPumpProgramValid(const dimmers::TDimmerPumpProgram* record);
  // The index written; 0xFFFF refused.
  int InsertDimmerPumpProgram(const dimmers::TDimmerPumpProgram* record, int position);
  int DeleteDimmerPumpProgram(int index, bool wholeProgram);
  int CompactDimmerPumpPrograms();
  void ClearDimmerPumpProgram(dimmers::TDimmerPumpProgram& record);
  int CountDimmerPumpPrograms(int program);
  int FindDimmerPumpProgram(int program);
  dimmers::TDimmerPumpProgram* GetDimmerPumpProgram(int index);
  // Selects the record when its programme is running, else none (255).
  void SelectDimmerPumpProgram(int index);
  bool SetDimmerPumpProgramPeriod(unsigned start, unsigned end, int program);
  bool IsDimmerPumpActive(int index);
  int IsDimmerPumpProgramRunning(int program);
  int CheckDimmerPumpProgram(int program);
  int CountFreeDimmerPumpProgramSlots(int unit);
  // Non-zero (major × 256 + 1) when the controller's firmware, major << 8 |
  // minor, is above version; 0 without a controller.
  int ControllerFirmwareAbove(int version);
  // Manual levels of the selected dimmable-pump unit's pumps.
  void SetManualDimmerPump(std::uint8_t level, int pump);
  void GetManualDimmerPump(std::uint8_t& level, std::uint8_t& mode, int pump);
  // Tells each pump of the selected unit its manual level, else the level a
  // complex programme asks of it, else 255 (its own programmes); only what
  // changed is written, and only while the controller keeps the levels.
  void SyncManualDimmerPumps();
  // Packed points of the selected dimmable-light unit's table; 65535 / -1
  // refused.
  unsigned GetLightPointTime(int channel, int column, int point);
  void SetLightPointTime(int channel, int column, unsigned time, int point);
  int GetLightPointLevel(int channel, int column, int point);
  void SetLightPointLevel(int channel, int column, std::uint8_t level, int point);
  // The light curves of a dimmable-light entry (unit) and channel 0..5.
  dimmers::TDimmerLightUnitCurves* GetDimmerLightCurves(int unit);
  void BuildDimmerLightCurve(int unit, int channel);
  // The check's answer; nothing is written unless it is 0 or 1.
  int StoreDimmerLightCurve(int unit, int channel);
  bool ResetDimmerLightCurve(int unit, int channel);
  // On the selected unit's curve of channel.
  int InsertDimmerLightPoint(unsigned time, std::uint8_t level, int channel, bool newSegment);
  bool DeleteDimmerLightPoints(int unit, int channel, int point, int count);
  int CountDimmerLightPoints(int unit, int channel);
  int CountDimmerLightSegments(int unit, int channel);
  int CountSegmentPoints(int unit, int channel, int segment);
  int GetPreviousDimmerLightPoint(int point, int unit, int channel);
  int CheckDimmerLightCurve(int unit, int channel);
  bool SetDimmerLightSegmentStart(int unit, int channel, int point, bool set);
  bool NormaliseDimmerLightSegments(int unit, int channel);
  void SelectCurveChannel(int channel);
  int SelectCurvePoint(int point);
  void ClearDimmerLightChannelPrograms(int unit, int channel);
  // Today at the time of day (2-second units); false and 0 when it is none.
  bool PointTimeToDateTime(unsigned time, TDateTime& dateTime);
  std::optional<double> InterpolateAt(double t, double ta, double la, double tb, double lb,
                                      double cycle);
  bool IsInSegment(double t, double ta, double tb, bool wrap);
  // Manual levels of the selected dimmable-light unit.
  void SetManualDimmerLightChannel(std::uint8_t level, int channel);
  void GetManualDimmerLightChannel(std::uint8_t& level, std::uint8_t& mode, int channel);
  void SetManualMoon(std::uint8_t level, int moon);
  void GetManualMoon(std::uint8_t& level, std::uint8_t& mode, int moon);
  int GetDimmerLightUnitFlags(int unit);
  // The same for the channels of the selected dimmable-light unit.
  void SyncManualLightChannels();
  int GetLegacyProgramPointCount();

 private:
  // What the programme cache needs of each DefinizioneDimmerPompe entry.
  std::vector<dimmers::TDimmerPumpUnit> DimmerPumpUnits();
  std::vector<std::vector<dimmers::TDimmerPumpRow>> ReadDimmerPumpRows(
      const std::vector<dimmers::TDimmerPumpUnit>& units);
  dimmers::TDimmerPumpProgramsNow DimmerPumpProgramCache();
  // The rows into every known unit's table (one transfer of each when
  // delayed).
  void WriteDimmerPumpTables(const std::vector<dimmers::TDimmerPumpUnit>& units,
                             const std::vector<std::vector<dimmers::TDimmerPumpRow>>& rows,
                             bool delayed);
  // The curve of a unit's channel; none for a bad argument.
  dimmers::TDimmerLightCurve* DimmerLightCurve(int unit, int channel);
  bool IsChannelOnOff(int channel);
  // The point lies in the selected, selectable dimmable-light unit's table.
  bool IsSelectedLightPoint(int channel, int column, int point);

 public:
  // FlagStato of an element of a unit's state vector; 0 when not read.
  int StatusFlag(TMsBaseData& states, int element);
  // The dimmable-light selection, put back after an operation on another unit.
  struct TDimmerLightSelection {
    int Index;
    int Address;
    int Channel;
    bool OnBus;
    int Instance;
  };
  TDimmerLightSelection KeepDimmerLightSelection();
  void RestoreDimmerLightSelection(const TDimmerLightSelection& selection);

 public:
  // ---- Module memories: mail texts, external flash, SMS image ------------
  // Where mail text `text` (0 to 8) lies in the Ethernet module's flash and
  // how it is encoded; a length of 0 when the module has no such text.
  memories::TMailTextLayout GetMailTextLayout(int text);
  // Mail text `text` as the module holds it; nothing when the memory could
  // not be read (told apart from an empty text). A text the module does not
  // have reads as empty without touching the memory.
  std::optional<QString> ReadMailText(int text);
  // Stores mail text `text` (line ends made CR LF, cut to fit) and, once the
  // whole text is written, caches it in FMailTexts as stored. False when
  // nothing or not all of it was written; the cache then keeps its text.
  bool WriteMailText(int text, const QString& value);
  // Base64 of the bytes, as the modules store it.
  QByteArray EncodeBase64Text(const QByteArray& bytes);
  bool IsValidEmailAddress(QStringView address);
  bool HasOnlyEmailCharacters(QStringView text);
  // The PC's first IPv4 DNS server; false when none is known.
  bool GetDnsServerAddress(QString& address);
  bool IsInternetConnected();
  // The PC's network as the two calls above see it; the system's own until
  // replaced.
  memories::TNetworkProbe& NetworkProbe();
  void SetNetworkProbe(std::unique_ptr<memories::TNetworkProbe> probe);
  // Zeros into external-memory pages firstPage .. endPage - 1 (page numbers
  // that count the reserved pages); the memory handler's error code.
  int EraseExtMemoryPages(int firstPage, int endPage);
  // The stream byte by byte into the external memory from page firstPage,
  // with the poll held off, the hour-glass and the main window's progress.
  // The memory handler's error code: 0 done, 4 without a stream, 16 when the
  // stream could not be read.
  int WriteStreamToExtMemory(QIODevice* stream, TUpdateProgressWindow* window, int firstPage);
  // The SMS module's image marker; whether it says valid.
  memories::TSmsImageMarker GetSmsLanguageImageState();
  bool SmsModuleHasLanguageImage();
  // Writes the valid or not-valid marker; leaves the hour-glass for the
  // caller to reset. Whether it was written.
  bool MarkSmsLanguageImage(bool valid);
  // The stream into the SMS module's image in 64-byte blocks, with the poll
  // held off: 0 done, 4 without a stream, 6 a block was not written.
  int WriteSmsLanguageImage(QIODevice* stream, TUpdateProgressWindow* window);

  // ---- Configuration files: unit nodes, pairing, probe mapping ----------
  // The list-level data: written as Client 0, Version 3; a file of another
  // client is refused, one without a version only when the user agrees.
  void KryDataListWriteCustomListData(TComponent& sender, QDomElement& node);
  void KryDataListReadCustomListData(TComponent& sender, QDomElement& node, bool& abort);
  // An item loaded from a file although its description changed since: the
  // load goes on without a word to the user.
  void KryDataListWarningLoadFromFile(TMsBaseData& item);
  // After a load: every sampling sensor's time as the controller's hours
  // for its kind, written to its unit.
  void FixSensorSamplingTimes();
  // Loads a configuration file into the connected units behind its progress
  // window, polling left as the caller set it. False when the file is
  // missing, refused, or not loaded whole; what was written to units before
  // a failure stays written.
  bool LoadConfigurationFile(const QString& fileName);
  // Whether a configuration file's units fit the connected system, as the
  // open command asks before it loads.
  bool CheckConfigurationFile(const QString& fileName);
  // The file last checked or loaded could not be opened or held malformed
  // content: its reading stopped there, and the connection was kept.
  bool ConfigurationFileDamaged() const { return FFileDamaged; }
  // The maker of the progress windows of loads and saves; without one they
  // show none.
  void SetLoadProgressWindows(files::TLoadProgressWindows* windows) {
    FLoadProgressWindows = windows;
  }
  files::TLoadProgressWindows* LoadProgressWindows() const { return FLoadProgressWindows; }
  // Each unit's own "CustomData" node: written while a file is saved, read
  // once the unit's instance has been loaded from it.
  void MasterWriteCustomDeviceData(TMsDevice& sender, int selectedDevice, QDomElement& customNode);
  void MasterReadCustomDeviceData(TMsDevice& sender, int selectedDevice, QDomElement& customNode);
  void CiabattaWriteCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                     QDomElement& customNode);
  void CiabattaReadCustomDeviceData(TMsDevice& sender, int selectedDevice, QDomElement& customNode);
  void SensoreWriteCustomDeviceData(TMsDevice& sender, int selectedDevice, QDomElement& customNode);
  void PompaWriteCustomDeviceData(TMsDevice& sender, int selectedDevice, QDomElement& customNode);
  void PompaReadCustomDeviceData(TMsDevice& sender, int selectedDevice, QDomElement& customNode);
  void ModuloSMSWriteCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                      QDomElement& customNode);
  void DimmerLuceWriteCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                       QDomElement& customNode);
  void DimmerLuceReadCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                      QDomElement& customNode);
  void ModuloEthernetWriteCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                           QDomElement& customNode);
  void ModuloEthernetReadCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                          QDomElement& customNode);
  void DimmerPompeWriteCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                        QDomElement& customNode);
  void DimmerPompeReadCustomDeviceData(TMsDevice& sender, int selectedDevice,
                                       QDomElement& customNode);
  // Moves the load's progress window to the phase of the device being read.
  void CiabattaBeforeReadDeviceData(TMsDevice& sender, int selectedDevice, QDomElement& node,
                                    TLoadOperation& operation);
  // The file's units that did not pair by their IDs: paired automatically,
  // by the user in a mapping dialog, or left out after a warning.
  void CiabattaReadDeviceDataError(TLoadingDeviceErrorList& entries, int count,
                                   TEventOperation& answer);
  void PompaReadDeviceDataError(TLoadingDeviceErrorList& entries, int count,
                                TEventOperation& answer);
  void DimmerLuceReadDeviceDataError(TLoadingDeviceErrorList& entries, int count,
                                     TEventOperation& answer);
  void DimmerPompeReadDeviceDataError(TLoadingDeviceErrorList& entries, int count,
                                      TEventOperation& answer);
  void ModuloEthernetReadDeviceDataError(TLoadingDeviceErrorList& entries, int count,
                                         TEventOperation& answer);
  void ModuloSMSReadDeviceDataError(TLoadingDeviceErrorList& entries, int count,
                                    TEventOperation& answer);
  // Sensor units pair probe by probe.
  void SensoreReadDeviceDataError(TLoadingDeviceErrorList& entries, int count,
                                  TEventOperation& answer);
  // Whether the file's power units (by output count) and probes (by kind)
  // are those of the controller's tables.
  void CiabattaCheckDeviceComposition(TMsDevice& sender, QDomElement& node, bool& same);
  void SensoreCheckDeviceComposition(TMsDevice& sender, QDomElement& node, bool& same);
  // The mapping dialogs the pairing shows; none before the program sets
  // them (a pairing that needs one then aborts the load).
  void SetMappingDialogs(files::TMappingDialogs* dialogs) { FMappingDialogs = dialogs; }

 private:
  using TNameFormatter = QString (THydroDataModule::*)(const QString&, int);
  struct TUnitPairingKind;
  void WriteUnitNode(TMsDevice& sender, const TDefinitionTable& table, QDomElement& customNode,
                     const std::function<void(int entry, QDomElement&)>& appendSizes);
  void AppendUnitNames(QDomElement& customNode, int address);
  void ReadUnitNode(TMsDevice& sender, int selectedDevice, TMsBaseData& table,
                    const TDefinitionTable& entries, const QDomElement& customNode);
  void PairUnits(const TUnitPairingKind& kind, TLoadingDeviceErrorList& entries,
                 TEventOperation& answer);
  void PairSingleModule(TLoadingDeviceErrorList& entries, TEventOperation& answer, int text,
                        int caption);
  void WarnWhilePolling(int text, int caption);
  files::TMappingResult RunMappingDialog(files::TPairingModel& model,
                                         const std::array<int, 4>& texts,
                                         const QString& explanationName);
  void EndLoadPhase(bool done);
  std::vector<int> UnitSize(const TUnitPairingKind& kind, int address);

 public:
  // ---- Run-time members ---------------------------------------------------
  // Owned objects.
  std::unique_ptr<TExtMemoryHandler> FExtMemoryHandler;
  std::unique_ptr<QStringList> FControllerLanguages;
  // The mail texts as last read or written; nothing for a text that could
  // not be read, so that it is never taken for an empty one.
  memories::TMailTexts FMailTexts;
  // The update library the update flows load: read as data, never run.
  std::optional<peresources::ResourceLibrary> FUpdateLibrary;
  int FUpdateLanguageCount = 0;
  int FUpdateFirmwareCount = 0;
  std::unique_ptr<QStringList> FUpdateLanguageNames;
  QString FUpdateLibraryPath;
  // Update flows on the stack: the main window does not close meanwhile.
  int FUpdateFlowDepth = 0;

  // Clock.
  std::unique_ptr<TPcClock> FPcClock = std::make_unique<TSystemPcClock>();
  std::unique_ptr<TSleeper> FSleeper = std::make_unique<TSystemSleeper>();
  TDateTime FControllerClockBase = 0;
  TDateTime FPcClockBase = 0;
  std::int64_t FResyncPeriod = 20000;  // ms
  std::int64_t FLastResyncTick = 0;

  // Poll.
  std::uint8_t FRefreshMode = 0;
  // A poll cycle is on the stack.
  bool FPollRunning = false;
  // The poll has found the link lost and tells the user so itself, while it
  // lets go of the system.
  bool FPollReportsLinkLoss = false;
  bool FDisconnectPending = false;
  std::int64_t FPollTick = 0;
  std::int64_t FLastSecondTick = 0;
  std::int64_t FConnectTick = 0;
  std::int64_t FBlackoutCounterTick = 0;
  bool FStatusChanged = false;
  int FSensorPollIndex = 0;
  int FPowerUnitPollIndex = 0;
  int FPumpUnitPollIndex = 0;
  int FDimmerLightPollIndex = 0;
  int FDimmerPumpPollIndex = 0;
  bool FSensorPassDone = false;
  bool FDimmerLightPassDone = false;
  std::array<int, 9> FSavedSelection{};
  int FEthernetCheckCountdown = 0;
  int FSmsCheckCountdown = 0;
  bool FEthernetModuleOffline = false;
  bool FSmsModuleOffline = false;
  bool FSmsModuleReady = false;
  bool FSmsModuleOldFirmware = false;

  // Configuration files: a file is being loaded, and the controller
  // version it was saved from.
  bool FLoadingFile = false;
  int FFileControllerVersion = 0;
  // A number of a unit's node could not be read: the load counts as failed.
  bool FFileDataError = false;
  // A configuration file is being checked or loaded; it could not be opened
  // or its content is malformed.
  bool FReadingFile = false;
  bool FFileDamaged = false;
  // The progress window of a load or save, while one exists.
  files::TLoadProgressReference FormCaricaDati;
  files::TMappingDialogs* FMappingDialogs = nullptr;
  files::TLoadProgressWindows* FLoadProgressWindows = nullptr;

  // Selection of units, elements and curves.
  int FPowerUnitIndex = 63;
  int FPowerUnitAddress = -1;
  int FPowerUnitOutput = 0;
  bool FPowerUnitOnBus = false;
  int FPowerUnitAddressField = 1;  // fields of a DefinizioneCiabatte record
  int FPowerUnitOutputsField = 0;
  int FSensorIndex = -1;
  int FSensorAddress = -1;
  int FSensorProbe = -1;
  int FSensorKind = 255;
  int FSensorUnit = 0;
  int FSensorPriority = 0;
  double FSensorZeroOffset = 0;
  QString FSensorUnitText;
  QString FSensorMeasureName;
  TBaseTransformation* FSensorTransformation = nullptr;
  // Limits 0..7 of the current kind: raw values but for the display step (3)
  // and the decimals (4).
  sensors::TSensorLimits FSensorLimits{};
  int FPumpUnitIndex = -1;
  int FPumpUnitAddress = -1;
  int FPump = -1;
  bool FPumpUnitOnBus = false;
  int FDimmerLightIndex = -1;
  int FDimmerLightAddress = -1;
  int FDimmerLightChannel = -1;
  bool FDimmerLightOnBus = false;
  int FDimmerPumpUnitIndex = -1;
  int FDimmerPumpUnitAddress = -1;
  int FDimmerPump = -1;
  bool FDimmerPumpUnitOnBus = false;
  int FCurveChannel = -1;
  int FCurvePoint = -1;

  // Connect: the disconnect left to the main loop's next idle moment.
  connect::TIdleAction FIdleDisconnect{[this] { DoIdleDisconnect(); }};
  // Connect's wait window while it is shown.
  std::unique_ptr<TWaitWindow> FConnectWaitWindow;

  // Status cache: the last polled state of every unit while connected.
  TStatusCache FStatusCache;
  const TTickClock* FTickClock = &SystemTickClock();
  std::mt19937 FDownloadRandom;
  std::optional<std::uint32_t> FDownloadSeed;
  // Module memories.
  bool FMemoryTransferRunning = false;
  std::unique_ptr<memories::TNetworkProbe> FNetworkProbe;

  // Dimmer caches. FDimmerPumpProgramCount is the size of FDimmerPumpPrograms,
  // kept by their creation and release; FDimmerPumpProgram the record selected
  // (255 none). FDimmerLightCurves has an entry per DefinizioneDimmerLuce
  // entry, none for a unit without curves; every curve holds FCurvePointCount
  // points (20 x the most elements a unit's channel has).
  std::vector<dimmers::TDimmerPumpProgram> FDimmerPumpPrograms;
  int FDimmerPumpProgramCount = 0;
  int FDimmerPumpProgram = dimmers::kNoSelectedPumpProgram;
  std::vector<std::unique_ptr<dimmers::TDimmerLightUnitCurves>> FDimmerLightCurves;
  int FCurvePointCount = 0;
  bool FCurveChannelOnOff = false;

 private:
  // The poll's steps.
  poll::TPollState PollState() const;
  void SetPollState(const poll::TPollState& state);
  poll::TPollSystem PollSystem();
  void PollCycle();
  void PollSensors(const std::vector<int>& sensors);
  void PollPumpUnitAt(int unit);
  void PollDimmerLightUnitAt(int unit);
  void PollDimmerPumpUnitAt(int unit);
  void ClearComplexLevels();
  void PollPowerUnit(int unit);
  void CheckEthernetModule();
  void CheckSmsModule(bool due);
  // The status cache's view of the controller's tables.
  // The sensor of every ProgrammiUscite entry (SensoreControllo bits 0-6).
  std::vector<int> OutputProgramSensors();
  // Per DefinizioneSensori entry, what a programme on it needs: digital or
  // not, and its kind's priority.
  std::vector<cache::TProgramSensor> ProgramSensors();
  struct TAlarmSources;
  TAlarmSources AlarmSources();
  alarms::TAlarmInputs AlarmInputs(const TAlarmSources& sources);
  // Some dimmable-light channel or dimmable pump of a unit that answers is
  // in manual mode; each selects the units in turn.
  bool AnyDimmerLightManual();
  bool AnyDimmerPumpManual();

  // The two clock bases as one pair, and back.
  TClockPair ClockPair() const { return {FControllerClockBase, FPcClockBase}; }
  void SetClockPair(const TClockPair& pair);
  // Makes the unit that keeps the system's clock the current unit.
  bool SelectTimerUnit();
  // After the settling wait: outputs back to manual after a recent blackout,
  // and the PC-derived clock to every unit.
  void RepairLostClock();
  // Makes the SMS module's selected instance the bus library's current unit;
  // false when it has none.
  bool SelectSmsModule();
  // Connect's steps.
  // Cursor back, wait window closed, the message of text (none for 0) with
  // detail on a line of its own; false.
  bool ConnectFailed(int text, const QString& detail = {});
  bool IsSequenceRunning();
  void ConnectUnits(bool readUnits);
  void ReadUnitData(TMsDevice& unitKind);
  void ReadSmsModules();
  bool SetUpController();
  std::uint64_t ResyncPeriodForUnits();
  void ShowVersionMessage(int text, TMessageIcon icon);

  // The update library, loaded when it is not.
  bool EnsureUpdateLibrary();
  // Lets go of the update library's file, keeping its path.
  void ReleaseUpdateLibraryHandle();

  // Construction steps.
  void SetComponentValues();
  void CreateDictionaryComponents();
  void AssignNamedMembers();
  // The handlers the dictionary binds, by name.
  std::map<std::string_view, TEventHandler> EventHandlers();
  void BindDictionaryEvents();
  void SetUnitDeviceClients();
  void InitialiseSelection();

  TUiService& FUi;
  TMainWindowSink* FMainWindow = nullptr;
  std::vector<TMsDevice*> FDevices;  // by DeviceId; owned by KryDataList
  std::vector<TMsBaseData*> FItems;  // by ItemId; owned by their devices
  std::vector<std::string> FUnboundHandlers;
};

// The one data module; none before it is made and after it is gone.
extern THydroDataModule* HydroDataModule;

}  // namespace reefdesk
