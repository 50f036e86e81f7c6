// What the writer and the reader of the configuration document share: the
// names of its elements and attributes, its fixed texts, small node helpers,
// and the scopes that hold a flag of the model for the length of one step.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QIODevice>
#include <QString>
#include <optional>
#include <vector>

namespace reefdesk {

class TMsBaseData;
class TMsDevice;

namespace document {

inline const QString kDeviceList = QStringLiteral("DeviceList");
inline const QString kCustomData = QStringLiteral("CustomData");
inline const QString kDevice = QStringLiteral("Device");
inline const QString kInstance = QStringLiteral("IstanzaDispositivo");
inline const QString kBigEndian = QStringLiteral("BigEndian");
inline const QString kData = QStringLiteral("Data");
inline const QString kTransformation = QStringLiteral("Transformation");
inline const QString kDescription = QStringLiteral("Description");
inline const QString kAutodetect = QStringLiteral("Autodetect");
inline const QString kDimX = QStringLiteral("DimX");
inline const QString kDimY = QStringLiteral("DimY");
inline const QString kSigned = QStringLiteral("Signed");
inline const QString kByte = QStringLiteral("Byte");
inline const QString kStructure = QStringLiteral("Structure");
inline const QString kField = QStringLiteral("Field");
inline const QString kValue = QStringLiteral("Value");
inline const QString kRow = QStringLiteral("Row");
inline const QString kCell = QStringLiteral("Cell");

inline const QString kName = QStringLiteral("Name");
inline const QString kModel = QStringLiteral("Model");
inline const QString kUnits = QStringLiteral("mu");
inline const QString kId = QStringLiteral("ID");
inline const QString kSerialCode = QStringLiteral("SerialCode");
inline const QString kType = QStringLiteral("Type");

inline const QString kYes = QStringLiteral("Yes");
inline const QString kNo = QStringLiteral("No");
inline const QString kUserUnits = QStringLiteral("user");
inline const QString kDeviceUnits = QStringLiteral("ecu");
inline const QString kTypeText = QStringLiteral("str");
inline const QString kTypeUser = QStringLiteral("float");
inline const QString kTypeRaw = QStringLiteral("int");

// The attributes in the order the document writes them; others follow.
inline const std::vector<QString> kAttributeOrder = {kName, kModel,      kUnits,
                                                     kId,   kSerialCode, kType};

inline const QString& YesNo(bool yes) { return yes ? kYes : kNo; }

// The root element of a new document.
QDomElement AppendRoot(QDomDocument& document, const QString& name);
// The text of a finished document.
QByteArray DocumentTextOf(const QDomDocument& document);
// Writes the document's text at the stream's position; false for no stream
// or a write that fails.
bool WriteDocument(const QDomDocument& document, QIODevice* stream);

// Appends a new element named name to parent and returns it.
QDomElement AppendElement(QDomElement& parent, const QString& name);
// Appends an element holding text.
QDomElement AppendTextElement(QDomElement& parent, const QString& name, const QString& text);
// The element children of parent, in document order; other nodes are skipped.
std::vector<QDomElement> ElementChildren(const QDomElement& parent);
// The first element child named name that matches: a null element when none
// does, none when matches finds a number it needs missing or malformed
// (matches returns none then).
template <typename Matches>
std::optional<QDomElement> FindChild(const QDomElement& parent, const QString& name,
                                     Matches matches) {
  for (QDomElement child = parent.firstChildElement(name); !child.isNull();
       child = child.nextSiblingElement(name)) {
    const std::optional<bool> matched = matches(child);
    if (!matched) return std::nullopt;
    if (*matched) return child;
  }
  return QDomElement();
}
// A decimal integer without separators; none for anything else.
std::optional<int> IntegerOf(const QString& text);
std::optional<int> IntegerAttribute(const QDomElement& element, const QString& attribute);
// Whether the integer attribute equals value; none when it is not an integer.
std::optional<bool> IntegerAttributeEquals(const QDomElement& element, const QString& attribute,
                                           int value);
std::optional<int> IntegerChild(const QDomElement& parent, const QString& name);
// The text of the child element name; none when there is no such child.
std::optional<QString> ChildText(const QDomElement& parent, const QString& name);

// Holds the item's values raw (unconverted) while the device stores raw
// values; conversion is on again when the scope ends, however it ends.
class TRawValuesScope {
 public:
  TRawValuesScope(TMsBaseData& item, bool storeUserValue);
  ~TRawValuesScope();
  TRawValuesScope(const TRawValuesScope&) = delete;
  TRawValuesScope& operator=(const TRawValuesScope&) = delete;

 private:
  TMsBaseData& FItem;
};

// Marks the device as loading from a file, so that setters store values
// without writing them to the unit; cleared when the scope ends.
class TLoadingFromFileScope {
 public:
  explicit TLoadingFromFileScope(TMsDevice& device);
  ~TLoadingFromFileScope();
  TLoadingFromFileScope(const TLoadingFromFileScope&) = delete;
  TLoadingFromFileScope& operator=(const TLoadingFromFileScope&) = delete;

 private:
  TMsDevice& FDevice;
};

}  // namespace document
}  // namespace reefdesk
