// The properties, clients and events of every datum of the older model.
#include "legacy/kry_serial_data.h"

#include <mutex>
#include <set>

#include "NumberText.h"
#include "datamodel/transformations.h"
#include "legacy/kry_connection.h"
#include "legacy/kry_number.h"

namespace reefdesk {

namespace {

// A mask of one contiguous run of set bits (or no bits at all).
bool IsOneRunOfBits(unsigned mask) {
  // A zero mask has no set bit to shift down to, so the loop below would never end.
  if (mask == 0) return true;
  while ((mask & 1u) == 0) mask >>= 1;
  // Adding one to a single run clears it: 0x0C is shifted to 3, and 3 & 4 is 0. A gap leaves a bit
  // standing: 5 & 6 is 4, so mask 5 is refused.
  return (mask & (mask + 1)) == 0;
}

}  // namespace

// Adds a half before cutting the fraction off, so 2.4 gives 2 and 2.5 gives 3.
int RoundedUserValue(double user) { return TruncateTowardZero(user + 0.5); }

TKrySerialData::TKrySerialData(TKind kind, std::string name)
    : TComponent(std::move(name)), FKind(kind) {}

// The coefficient numbers list this datum as a client, so it must leave them before it dies. A
// number that fills several slots is asked more than once, which is harmless because RemoveClient
// ignores strangers.
TKrySerialData::~TKrySerialData() {
  for (TKryNumber* number : FExtCoeff)
    if (number != nullptr) number->RemoveClient(this);
  for (auto& [client, watch] : FClientWatch) QObject::disconnect(watch);
}

void TKrySerialData::SetDataLength(int length) {
  if ((length != 1 && length != 2) || length == FDataLength) return;
  FDataLength = length;
  InitValue();
  // A new width brings back the full mask, so a narrower mask has to be set after the length, not
  // before.
  FDataMask = length == 1 ? 0xFF : 0xFFFF;
  SetCodeWordBits(kTwoByteFlag, length == 2);
  FValid = false;
}

void TKrySerialData::SetDataMask(int mask) {
  const int widthMask = FDataLength == 1 ? 0xFF : 0xFFFF;
  // Bits beyond the width are dropped before the test: with one byte, 0x1F0 counts as 0xF0 and is
  // accepted.
  mask &= widthMask;
  if (mask == FDataMask || !IsOneRunOfBits(static_cast<unsigned>(mask))) return;
  InitValue();
  FDataMask = mask;
  FValid = false;
}

void TKrySerialData::SetSerialCode(int code) {
  if (code < 0) return;
  // The low byte is kept both here and in the code word, whose other bits stay: 0x123 is stored as
  // 0x23.
  FSerialCode = code & 0xFF;
  FCodeWord = (FCodeWord & ~TCodeWord{0xFF}) | static_cast<TCodeWord>(FSerialCode);
}

void TKrySerialData::SetSigned(bool isSigned) {
  FSigned = isSigned;
  SetCodeWordBits(kSignedFlag, isSigned);
}

void TKrySerialData::SetPrecision(double precision) {
  if (precision >= 0) FPrecision = precision;
}

void TKrySerialData::SetValueMin(double value) {
  // A minimum above the maximum is refused silently, so the order of calls matters: moving a range
  // from 0..10 to 20..30 takes SetValueMax first.
  if (!(value > FValueMax)) FValueMin = value;
}

void TKrySerialData::SetValueMax(double value) {
  if (!(value < FValueMin)) FValueMax = value;
}

void TKrySerialData::SetConnection(TKryConnection* connection) {
  if (FConnection != nullptr) RemoveFreeNotification(FConnection);
  FConnection = connection;
  if (connection != nullptr) FreeNotification(connection);
}

void TKrySerialData::SetCoeffs(double a, double b, double c, double d) {
  CoeffA = a;
  CoeffB = b;
  CoeffC = c;
  CoeffD = d;
}

// Walks the coefficient graph from this datum with an explicit stack and tells whether the given
// datum can be reached. A datum reaches itself, so the answer for this is true.
bool TKrySerialData::CoefficientsLeadTo(const TKrySerialData* datum) const {
  // Coefficient chains are short; a visited set keeps a loop from running on.
  std::set<const TKrySerialData*> visited;
  std::vector<const TKrySerialData*> pending{this};
  while (!pending.empty()) {
    const TKrySerialData* current = pending.back();
    pending.pop_back();
    if (current == datum) return true;
    if (!visited.insert(current).second) continue;
    for (const TKryNumber* number : current->FExtCoeff)
      if (number != nullptr) pending.push_back(number);
  }
  return false;
}

void TKrySerialData::SetExtCoeff(TCoefficient which, TKrySerialData* datum) {
  TKryNumber* number = nullptr;
  if (datum != nullptr) {
    number = dynamic_cast<TKryNumber*>(datum);
    // A datum that is not a number, or whose own coefficients lead back here, is refused and the
    // slot keeps its old number. Otherwise computing a value could go round in a circle. Null gets
    // past this test and empties the slot.
    if (number == nullptr || number == this || number->CoefficientsLeadTo(this)) return;
  }
  TKryNumber*& slot = FExtCoeff[which];
  if (slot == number) return;
  if (slot != nullptr) {
    slot->RemoveClient(this);
    // The same number may fill several slots. The old one is still in its slot while counting, so
    // a count of 1 means this is its last use and the notification can go.
    if (std::count(FExtCoeff.begin(), FExtCoeff.end(), slot) == 1) RemoveFreeNotification(slot);
  }
  slot = number;
  if (number != nullptr) {
    number->AddClient(this);
    FreeNotification(number);
  }
}

void TKrySerialData::SetTransformation(TCoefficient which, TBaseTransformation* transformation) {
  TBaseTransformation*& slot = FTransformation[which];
  if (slot != nullptr && std::count(FTransformation.begin(), FTransformation.end(), slot) == 1)
    RemoveFreeNotification(slot);
  slot = transformation;
  if (transformation != nullptr) {
    FreeNotification(transformation);
    // A new transformation triggers a fresh read, while clearing the slot does not.
    Refresh();
  }
}

void TKrySerialData::SetConversionTable(const std::vector<TConversionRow>& rows) { FTable = rows; }

// Drops each pointer to the dying component. The loops run through to the end because one object
// can sit in several slots.
void TKrySerialData::Notification(TComponent* removed) {
  if (removed == FConnection) FConnection = nullptr;
  for (TBaseTransformation*& transformation : FTransformation)
    if (transformation != nullptr && static_cast<TComponent*>(transformation) == removed)
      transformation = nullptr;
  for (TKryNumber*& number : FExtCoeff)
    if (number != nullptr && static_cast<TComponent*>(number) == removed) number = nullptr;
}

void TKrySerialData::AddClient(QObject* client) {
  if (client == nullptr || client == this || FClientWatch.contains(client)) return;
  FClients.push_back(client);
  // The watch takes a destroyed client off the list, so clients need not sign off themselves.
  // Nulls, the datum itself and repeated clients were turned away above.
  FClientWatch[client] =
      QObject::connect(client, &QObject::destroyed, this, [this, client] { RemoveClient(client); });
}

void TKrySerialData::RemoveClient(QObject* client) {
  const auto watch = FClientWatch.find(client);
  if (watch == FClientWatch.end()) return;
  QObject::disconnect(watch->second);
  FClientWatch.erase(watch);
  std::erase(FClients, client);
}

void TKrySerialData::NotifyClients(int message, quintptr wParam, qintptr lParam) {
  // A datum already passing a message on does not pass it again: client
  // lists may form a loop.
  if (!Notify || FPassingOn) return;
  FPassingOn = true;
  const std::vector<QObject*> clients = FClients;  // a client may leave meanwhile
  for (QObject* client : clients) {
    // Clients that left since the copy was made are skipped. They may be destroyed already, and
    // the copied pointer must not be used then.
    if (!FClientWatch.contains(client)) continue;
    // A client that is itself a datum passes the message on to its own clients. wParam is
    // unchanged, so receivers further down still see the datum that first sent it.
    if (auto* datum = dynamic_cast<TKrySerialData*>(client))
      datum->NotifyClients(message, wParam, lParam);
    else
      SendDataMessage(client, message, wParam, lParam);
  }
  FPassingOn = false;
}

void TKrySerialData::SendDataChanged() {
  NotifyClients(WM_DATACHANGED, reinterpret_cast<quintptr>(this), 0);
}

bool TKrySerialData::Refresh() {
  FValid = false;
  return ReadData();
}

bool TKrySerialData::StoreToIniSection(TKryIniFile& ini, const std::string& section) {
  // The section is swapped just for this call and put back afterwards, so the datum's own
  // FileSection survives.
  const std::string kept = FileSection;
  FileSection = section;
  const bool result = StoreToIni(ini);
  FileSection = kept;
  return result;
}

bool TKrySerialData::RestoreFromIniSection(TKryIniFile& ini, const std::string& section) {
  const std::string kept = FileSection;
  FileSection = section;
  const bool result = RestoreFromIni(ini);
  FileSection = kept;
  return result;
}

// Settles the cases where the ini file is not touched: with both names empty there is nothing to
// do, which counts as success, and with one missing it is a failure. An empty optional tells the
// caller to go on.
std::optional<bool> TKrySerialData::IniNameRule() const {
  if (FileSection.empty() && FileKeyName.empty()) return true;
  if (FileSection.empty() || FileKeyName.empty()) return false;
  return std::nullopt;
}

std::string TKrySerialData::UserValueText(double value) {
  return FloatToText(value, UserDecimalSeparator()).toStdString();
}

std::optional<double> TKrySerialData::ParseUserValue(const std::string& text) {
  double value = 0;
  if (!TryStrToFloatAnySeparator(text, value)) return std::nullopt;
  return value;
}

// Ends a read: sets validity, raises the data or error event, then passes on a status other than
// zero. Validity is set first so that handlers see it.
bool TKrySerialData::FinishRead(bool valid, int status) {
  FValid = valid;
  if (valid)
    DoGetData();
  else
    DoError(false);
  if (status != 0) {
    DoStatus(status);
    // The status can still declare the value valid after a failed read. The error event has been
    // raised by then, but the result is true.
    if ((status & kStatusValueValid) != 0) FValid = true;
  }
  return FValid;
}

// The store step runs after a successful write and before DoSetData, so listeners find the new
// value in place. After a failure the stored value is left alone.
bool TKrySerialData::FinishWrite(bool written, const std::function<void()>& store) {
  FValid = written;
  if (written) {
    store();
    DoSetData();
  } else {
    DoError(true);
  }
  return written;
}

// Returns true when the conversion failed and the caller must give up; the error event has then
// been raised as a write error.
bool TKrySerialData::RefuseFailedConversion(const TEcuConversion& conversion) {
  if (conversion) return false;
  DoError(true);
  return true;
}

bool TKrySerialData::PartialMask() const {
  const long long full = FDataLength == 1 ? 0x100 : 0x10000;
  // A full mask plus one equals the limit: 0xFF + 1 is 0x100 for one byte. 0x0F + 1 is 0x10, so
  // that mask is partial.
  return static_cast<long long>(FDataMask) + 1 != full;
}

// A result other than null also means FConnection is set, which callers rely on when they take its
// lock.
kryserial::TKrySerialProtocol* TKrySerialData::LoadedProtocol() {
  if (FConnection == nullptr || !FConnection->LoadDll()) return nullptr;
  return FConnection->Protocol();
}

void TKrySerialData::SetCodeWordBits(TCodeWord bits, bool on) {
  FCodeWord = on ? (FCodeWord | bits) : (FCodeWord & ~bits);
}

void TKrySerialData::SetCodeWordCount(int count) {
  // The old count is cleared before the new one is put in. One byte is kept, so a count of 256
  // would be stored as 0.
  FCodeWord = (FCodeWord & ~kCountMask) | ((static_cast<TCodeWord>(count) & 0xFFu) << kCountShift);
}

void TKrySerialData::DoError(bool writing) {
  if (!OnError) return;
  int errorCode = -1;
  if (kryserial::TKrySerialProtocol* protocol = LoadedProtocol()) {
    // The lock covers just the status query and is released before the handler runs. Without a
    // loaded protocol the code stays -1.
    std::lock_guard lock(FConnection->Lock());
    errorCode = protocol->GetLastStatus();
  }
  OnError(*this, errorCode, writing);
}

void TKrySerialData::DoGetData() {
  if (OnGetData) OnGetData(*this);
  SendDataChanged();
}

void TKrySerialData::DoSetData() {
  if (OnSetData) OnSetData(*this);
  SendDataChanged();
}

void TKrySerialData::DoBeforeGetData() {
  if (BeforeGetData) BeforeGetData(*this);
}

bool TKrySerialData::DoBeforeSetData(double newValue, double prevValue, int row, int col) {
  bool abort = false;
  // The handler can veto the write by setting abort; with no handler the write goes ahead.
  if (BeforeSetData) BeforeSetData(*this, newValue, prevValue, row, col, abort);
  return !abort;
}

void TKrySerialData::DoStatus(int status) {
  NotifyClients(WM_DATASTATUS, reinterpret_cast<quintptr>(this), status);
}

int TKrySerialData::DoConvertToEcu(double user) {
  int converted = 0;
  if (OnConvertToEcu) OnConvertToEcu(*this, user, converted);
  return converted;
}

int TKrySerialData::DoConvertToEcuIndex(double user, int current, int index) {
  // Starts from the current raw value, so a handler that leaves it untouched changes nothing.
  // DoConvertToEcu starts from 0 instead.
  int converted = current;
  if (OnConvertToEcuIndex) OnConvertToEcuIndex(*this, user, converted, index);
  return converted;
}

double TKrySerialData::DoConvertToUser(int raw) {
  double converted = 0;
  if (OnConvertToUser) OnConvertToUser(*this, raw, converted);
  return converted;
}

double TKrySerialData::DoConvertToUserIndex(int raw, int index) {
  double converted = 0;
  if (OnConvertToUserIndex) OnConvertToUserIndex(*this, raw, converted, index);
  return converted;
}

}  // namespace reefdesk
