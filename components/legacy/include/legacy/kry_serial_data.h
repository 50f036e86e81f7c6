// TKrySerialData: one datum of a device of the older data model, whatever its
// shape. It names itself to the protocol library with its CodeWord, converts
// between the device's raw value and the user value, keeps its clients
// (controls and other data) informed with the data messages, and defines the
// operations each shape (number, vector, matrix, packet) implements.
//
// Nothing here throws: failures are reported through OnError, boolean
// results, and the two error values of the conversions.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "components/component.h"
#include "legacy/data_messages.h"
#include "legacy/kry_serial_protocol.h"

namespace reefdesk {

class TBaseTransformation;
class TKryConnection;
class TKryIniFile;
class TKryNumber;

using kryserial::TCodeWord;

// Bits of the CodeWord besides the serial code (bits 0-7).
inline constexpr TCodeWord kArrayFlag = 0x100;    // vector or matrix row
inline constexpr TCodeWord kTwoByteFlag = 0x200;  // two-byte elements
inline constexpr TCodeWord kSignedFlag = 0x400;   // signed elements
inline constexpr TCodeWord kPacketFlag = 0x800;   // a value cut out of a data packet
inline constexpr int kCountShift = 12;            // bits 12-19: elements of one row
inline constexpr TCodeWord kCountMask = 0xFFu << kCountShift;

// The element count a CodeWord names (bits 12-19).
inline int CodeWordCount(TCodeWord code) {
  return static_cast<int>((code & kCountMask) >> kCountShift);
}

// The error values of the conversions, as doubles towards the user and as
// 32-bit integers towards the device.
inline constexpr int kConversionNoMatch = -10000001;  // no table, no row, no number
inline constexpr int kConversionZeroDenominator = -10000002;

// A conversion towards the device: the raw value, or the error value that
// says why there is none.
struct TEcuConversion {
  int Raw = 0;
  int Error = 0;  // 0, kConversionNoMatch or kConversionZeroDenominator
  explicit operator bool() const { return Error == 0; }
};

// A user value rounded half up to a whole number, as the flags read it (a
// value beyond 32 bits wraps as the device's integers do; NaN gives 0).
int RoundedUserValue(double user);

enum TransformationType { ttNone, ttFormula, ttTabled, ttNonLinearTabled, ttCustom };

// The library status bit that makes a value read count as valid.
inline constexpr int kStatusValueValid = 4;

class TKrySerialData : public QObject, public TComponent {
 public:
  enum TKind : unsigned char { kdNumber = 0, kdVector = 1, kdMatrix = 2, kdPacket = 3 };
  enum TCoefficient { ceA = 0, ceB = 1, ceC = 2, ceD = 3 };

  struct TConversionRow {
    double Ecu;
    double User;
  };

  using TNotifyEvent = std::function<void(TKrySerialData&)>;
  // (Sender, newValue, prevValue, RowIndex, ColIndex, Abort)
  using TBeforeSetEvent = std::function<void(TKrySerialData&, double, double, int, int, bool&)>;
  // (Sender, ErrorCode, Writing)
  using TErrorEvent = std::function<void(TKrySerialData&, int, bool)>;
  using TToEcuEvent = std::function<void(TKrySerialData&, double, int&)>;
  using TToEcuIndexEvent = std::function<void(TKrySerialData&, double, int&, int)>;
  using TToUserEvent = std::function<void(TKrySerialData&, int, double&)>;
  using TToUserIndexEvent = std::function<void(TKrySerialData&, int, double&, int)>;

  ~TKrySerialData() override;

  TKind Kind() const { return FKind; }
  TCodeWord CodeWord() const { return FCodeWord; }
  bool Valid() const { return FValid; }
  // The next read goes to the device again.
  void Invalidate() { FValid = false; }
  // While false, NotifyClients sends nothing.
  bool Notify = true;

  // Properties with rules: an invalid value is ignored.
  int GetDataLength() const { return FDataLength; }
  void SetDataLength(int length);  // 1 or 2
  int GetDataMask() const { return FDataMask; }
  void SetDataMask(int mask);  // one run of set bits within the element width
  int GetSerialCode() const { return FSerialCode; }
  void SetSerialCode(int code);  // low 8 bits; negative ignored
  bool GetSigned() const { return FSigned; }
  void SetSigned(bool isSigned);
  double GetPrecision() const { return FPrecision; }
  void SetPrecision(double precision);  // negative ignored
  double GetValueMin() const { return FValueMin; }
  void SetValueMin(double value);  // ignored above ValueMax
  double GetValueMax() const { return FValueMax; }
  void SetValueMax(double value);  // ignored below ValueMin
  TKryConnection* GetConnection() const { return FConnection; }
  void SetConnection(TKryConnection* connection);

  // Plain properties.
  TransformationType Transformation = ttNone;
  std::string MeasureUnit;
  double CoeffA = 1;
  double CoeffB = 0;
  double CoeffC = 0;
  double CoeffD = 1;
  bool DisableLimits = false;
  int DataGroup = 0;
  bool OldReadFileMode = false;
  std::string FileSection;
  std::string FileKeyName;
  bool StoreUserValue = true;
  bool ReadOnly = false;

  // The four coefficients at once.
  void SetCoeffs(double a, double b, double c, double d);

  // A number whose value replaces a coefficient (none clears it). Only a
  // number other than this datum whose own coefficients do not lead back to
  // it is taken; anything else is ignored. The datum becomes its client.
  void SetExtCoeff(TCoefficient which, TKrySerialData* number);
  TKryNumber* GetExtCoeff(TCoefficient which) const { return FExtCoeff[which]; }
  // The conversion applied to an external coefficient's value.
  void SetTransformation(TCoefficient which, TBaseTransformation* transformation);
  TBaseTransformation* GetTransformation(TCoefficient which) const {
    return FTransformation[which];
  }

  // The conversion table: the old one is dropped; no rows leaves none.
  void SetConversionTable(const std::vector<TConversionRow>& rows);
  const std::vector<TConversionRow>& GetConversionTable() const { return FTable; }
  void ClearConversionTable() { FTable.clear(); }

  // Events.
  TBeforeSetEvent BeforeSetData;
  TNotifyEvent BeforeGetData;
  TNotifyEvent OnSetData;
  TNotifyEvent OnGetData;
  TErrorEvent OnError;
  TToEcuEvent OnConvertToEcu;
  TToEcuIndexEvent OnConvertToEcuIndex;
  TToUserEvent OnConvertToUser;
  TToUserIndexEvent OnConvertToUserIndex;

  // Conversions. The user side gets the error values as doubles; the device
  // side as integers. `current` points at the cached raw value the result
  // replaces: with a partial mask the device value is read again into it
  // and the bits outside the mask are kept.
  double ConvertToUser(int raw);
  double ConvertToUserIndex(int raw, int index);
  int ConvertToEcu(double user, int* current);
  int ConvertToEcuIndex(double user, int index, int* current);
  // The coefficients in effect: the external numbers' values through their
  // conversions where set.
  void GetCoefficients(double& a, double& b, double& c, double& d);

  // The clients: controls (any object that is not a datum) receive the
  // messages; a datum passes them on to its own clients. A client that is
  // destroyed leaves the list by itself; clients hear of the datum's end
  // through its `destroyed` signal.
  void AddClient(QObject* client);
  void RemoveClient(QObject* client);
  const std::vector<QObject*>& Clients() const { return FClients; }
  void NotifyClients(int message, quintptr wParam, qintptr lParam);

  // Valid = false, then ReadData.
  virtual bool Refresh();

  // Per shape.
  virtual bool ReadData() = 0;
  virtual bool WriteData() = 0;
  virtual void SaveBackup() = 0;
  virtual void DiscardBackup() = 0;
  virtual void RestoreBackup() = 0;
  virtual bool StoreToIni(TKryIniFile& ini) = 0;
  virtual bool RestoreFromIni(TKryIniFile& ini) = 0;
  virtual void SetFromBuffer(const unsigned char* buffer) = 0;
  virtual bool ApplyDefault(bool write) = 0;
  virtual bool ReadFromIni(TKryIniFile& ini) = 0;
  virtual bool WriteToIni(TKryIniFile& ini) = 0;

  // StoreToIni / RestoreFromIni with FileSection replaced for the call.
  bool StoreToIniSection(TKryIniFile& ini, const std::string& section);
  bool RestoreFromIniSection(TKryIniFile& ini, const std::string& section);

  // Ends form loading: the cache starts from the default values.
  void Loaded() { ApplyDefault(false); }

 protected:
  explicit TKrySerialData(TKind kind, std::string name);

  // The conversion towards the device with its failure apart from the value.
  TEcuConversion TryConvertToEcu(double user, int* current);
  TEcuConversion TryConvertToEcuIndex(double user, int index, int* current);
  // A partial mask leaves bits of the element that writes must keep.
  bool PartialMask() const;
  // The connection when its library loads (a failed load tells its handler).
  kryserial::TKrySerialProtocol* LoadedProtocol();

  virtual void DoError(bool writing);
  virtual void DoGetData();
  virtual void DoSetData();
  virtual void DoBeforeGetData();
  virtual bool DoBeforeSetData(double newValue, double prevValue, int row, int col);
  virtual void DoStatus(int status);
  virtual int DoConvertToEcu(double user);
  virtual int DoConvertToEcuIndex(double user, int current, int index);
  virtual double DoConvertToUser(int raw);
  virtual double DoConvertToUserIndex(int raw, int index);
  // Called when the element storage must be made again (mask and width).
  virtual void InitValue() = 0;

  void Notification(TComponent* removed) override;
  void SetValid(bool valid) { FValid = valid; }
  void SetCodeWordBits(TCodeWord bits, bool on);
  void SetCodeWordCount(int count);
  // WM_DATACHANGED with this datum.
  void SendDataChanged();
  // The ini name rule: with FileSection and FileKeyName both set, none (go
  // on); both empty: true (nothing to do); one of them empty: false.
  std::optional<bool> IniNameRule() const;
  // The user value as ini text ("%g": the number-text helper, the user's
  // decimal separator) and back (either separator).
  static std::string UserValueText(double value);
  static std::optional<double> ParseUserValue(const std::string& text);
  // The end of every read: OnGetData or OnError, the status reported, and
  // status bit 2 making the value valid; the result is Valid.
  bool FinishRead(bool valid, int status);
  // The end of every write: Valid follows the result; on success `store`
  // takes the value into the cache and OnSetData follows, else OnError.
  bool FinishWrite(bool written, const std::function<void()>& store);
  // The write is refused when the conversion failed: OnError(true), false.
  bool RefuseFailedConversion(const TEcuConversion& conversion);

  int ColCount = 1;
  int RowCount = 1;
  int ColIndex = -1;
  int RowIndex = -1;

 private:
  double ConvertRawToUser(int raw, const std::optional<int>& index);
  TEcuConversion ConvertUserToEcu(double user, const std::optional<int>& index, int* current);
  int MergeUnderMask(int raw, int* current);
  bool CoefficientsLeadTo(const TKrySerialData* datum) const;

  TKind FKind;
  TCodeWord FCodeWord = 0;
  bool FValid = false;
  int FDataLength = 1;
  int FDataMask = 0xFF;
  int FSerialCode = 0;
  bool FSigned = false;
  double FPrecision = 0;
  double FValueMin = 0;
  double FValueMax = 0;
  TKryConnection* FConnection = nullptr;
  std::array<TKryNumber*, 4> FExtCoeff{};
  std::array<TBaseTransformation*, 4> FTransformation{};
  std::vector<TConversionRow> FTable;
  std::vector<QObject*> FClients;
  std::map<QObject*, QMetaObject::Connection> FClientWatch;
  bool FPassingOn = false;
};

}  // namespace reefdesk
