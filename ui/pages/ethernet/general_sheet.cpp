// The general sheet: DHCP, speed and duplex in the module's Flags, its
// addresses and MAC address, and the sensor kinds whose alarms send mail.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>

#include "edit_marking.h"
#include "ethernet_page.h"
#include "ethernet_rules.h"
#include "hour_glass.h"
#include "hydro_data_module.h"
#include "loaded_table.h"

namespace reefdesk {

namespace {

// Builds, fills and stores a settings sheet whose values live in the data module's items.
// BuildGeneralSheet creates the controls, and ConnectGeneralSheet ties them to handlers that mark
// an edit or, for DHCP, also switch the address edits on or off. TabImpostazioniEthernetShow
// copies the items into the controls, and ActionMemorizzaGeneraliExecute copies them back and then
// runs the show again. The DHCP, speed and duplex choices share one Flags value, so they are read
// and written as single bits of it. ReadFlags, WriteFlags, ShowAddress and WriteAddress also serve
// the e-mail sheet.
constexpr int kBitsPerElement = 8;
// The light alarm's tag 8 falls in element 1, so its box is filled only when exactly this many
// elements are loaded.
constexpr int kLightAlarmElements = 2;
// ComboDHCP: item 0 "OFF" (fixed addresses), item 1 "ON".
constexpr int kDhcpOnItem = 1;
// For speed and duplex, item 1 means the bit is set and item 0 that it is clear. DHCP is the other
// way round: its bit is set for OFF, which is item 0.
constexpr int kSecondItem = 1;
constexpr int kHexBase = 16;

// Ties a check box's object name to its bit number, counted across the elements of
// TipiSensoriPerMail.
struct TAlarmBox {
  const char* name;
  int tag;
};
// The tag, not the position in this table, selects the bit: the numbers skip 2, so the fourth box
// has tag 4. The table's order only decides where the boxes stand in the panel.
constexpr TAlarmBox kAlarmBoxes[] = {
    {"CheckAllarmeTemperatura", 0},   {"CheckAllarmePh", 1},      {"CheckAllarmeRedox", 3},
    {"CheckAllarmeConducibilita", 4}, {"CheckAllarmeLivello", 5}, {"CheckAllarmeDensita", 6},
    {"CheckAllarmeAllagamento", 7},   {"CheckAllarmeLuce", 8},
};

// A control without the property yields 0, which is also a real tag, so BuildGeneralSheet has to
// set it on each alarm box.
int Tag(const QObject& control) { return control.property("Tag").toInt(); }

// A MAC byte as the edits show it: two upper-case hexadecimal digits.
QString HexByte(int value) {
  // The width of 2 and the fill character keep the leading zero: 10 becomes "0a" and then "0A".
  return QStringLiteral("%1").arg(value, 2, kHexBase, QLatin1Char('0')).toUpper();
}

}  // namespace

// Creates the controls and keeps pointers to those the other methods use. The grid and the alarm
// panel are laid out first and stacked in a vertical layout at the end. It has to run before
// ConnectGeneralSheet, which dereferences these pointers.
void TEthernetPage::BuildGeneralSheet() {
  QWidget& sheet = *AddEthernetSheet("TabImpostazioniEthernet");
  auto* grid = new QGridLayout;
  FComboDHCP = AddLabelled<QComboBox>(*grid, sheet, "LabelDHCP", "ComboDHCP", 0);
  FComboVelocita = AddLabelled<QComboBox>(*grid, sheet, "LabelVelocita", "ComboVelocita", 1);
  FComboDuplex = AddLabelled<QComboBox>(*grid, sheet, "LabelDuplex", "ComboDuplex", 2);
  grid->addWidget(MakeNamed<QLabel>("LabelIndirizzi", &sheet), 3, 0, 1, 2);
  FEditIPAddress =
      AddLabelled<TIpAddressEdit>(*grid, sheet, "LabelIndirizzoIP", "EditIPAddress", 4);
  FEditSubnetMask =
      AddLabelled<TIpAddressEdit>(*grid, sheet, "LabelSubnetMask", "EditSubnetMask", 5);
  FEditGateway = AddLabelled<TIpAddressEdit>(*grid, sheet, "LabelGateway", "EditGateway", 6);
  grid->addWidget(MakeNamed<QLabel>("LabelMAC", &sheet), 7, 0);
  auto* mac = new QHBoxLayout;
  const QRegularExpression hex(QStringLiteral("[0-9A-Fa-f]{0,2}"));
  for (std::size_t i = 0; i < FEditMAC.size(); ++i) {
    const QByteArray name = "EditMAC" + QByteArray::number(static_cast<int>(i) + 1);
    QLineEdit* edit = MakeNamed<QLineEdit>(name.constData(), &sheet);
    edit->setMaxLength(2);
    // The pattern also accepts an empty field, which the store turns into 0. The edit is the
    // validator's parent and deletes it.
    edit->setValidator(new QRegularExpressionValidator(hex, edit));
    mac->addWidget(edit);
    FEditMAC[i] = edit;
  }
  grid->addLayout(mac, 7, 1);

  FPanelAllarmiEthernet = MakeNamed<QWidget>("PanelAllarmiEthernet", &sheet);
  auto* alarms = new QGridLayout(FPanelAllarmiEthernet);
  alarms->addWidget(MakeNamed<QLabel>("LabelTipiSensoriAllarme", FPanelAllarmiEthernet), 0, 0, 1,
                    2);
  for (const TAlarmBox& alarm : kAlarmBoxes) {
    auto* box = MakeNamed<QCheckBox>(alarm.name, FPanelAllarmiEthernet);
    box->setProperty("Tag", alarm.tag);
    // The size before the push is the box's index. Row 0 holds the heading, so index 5 goes to row
    // 3, column 1.
    const int at = static_cast<int>(FAlarmBoxes.size());
    alarms->addWidget(box, 1 + at / 2, at % 2);
    FAlarmBoxes.push_back(box);
  }
  AddStoreAction("ActionMemorizzaGenerali", sheet, "ButtonMemorizzaGenerali");

  auto* layout = new QVBoxLayout(&sheet);
  layout->addLayout(grid);
  layout->addWidget(FPanelAllarmiEthernet);
  // The button is looked up by its object name, so the AddStoreAction call above has to come
  // first.
  layout->addWidget(sheet.findChild<QPushButton*>(QStringLiteral("ButtonMemorizzaGenerali")), 0,
                    Qt::AlignRight);
  layout->addStretch();
}

// Uses textEdited, activated and clicked, which Qt emits for the user's actions and not for
// setText, setCurrentIndex or setChecked. Filling the sheet therefore does not run these handlers.
void TEthernetPage::ConnectGeneralSheet() {
  for (TIpAddressEdit* edit : {FEditIPAddress, FEditSubnetMask, FEditGateway})
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { EditGatewayChange(*edit); });
  for (QLineEdit* edit : FEditMAC)
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
      // The digits show in upper case as they are typed.
      if (text != text.toUpper()) {
        // setText moves the cursor to the end, so the position is saved and put back; otherwise
        // typing in front of an existing digit would jump behind it. setText does not emit
        // textEdited, so the handler does not call itself.
        const int position = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(position);
      }
      EditGatewayChange(*edit);
    });
  connect(FComboDHCP, &QComboBox::activated, this, &TEthernetPage::ComboDHCPChange);
  for (QComboBox* combo : {FComboVelocita, FComboDuplex})
    connect(combo, &QComboBox::activated, this,
            [this, combo] { MarkEdited(*combo, FillingControls()); });
  for (QCheckBox* box : FAlarmBoxes)
    connect(box, &QCheckBox::clicked, this, [this, box] { CheckAllarmeTemperaturaClick(*box); });
  connect(&Action("ActionMemorizzaGenerali"), &QAction::triggered, this,
          &TEthernetPage::ActionMemorizzaGeneraliExecute);
}

// Pairs each address item with its edit, so that showing, storing and enabling go through the same
// three pairs.
std::vector<std::pair<TMsBaseData*, TIpAddressEdit*>> TEthernetPage::AddressItems() const {
  THydroDataModule& module = DataModule();
  return {{module.IPAddress, FEditIPAddress},
          {module.IPSubnetMask, FEditSubnetMask},
          {module.IPGateway, FEditGateway}};
}

int TEthernetPage::ReadFlags() { return static_cast<int>(DataModule().Flags->GetValue()); }

// Replaces the whole value. Callers start from ReadFlags and change single bits with WithBit, so
// that the bits belonging to other controls, such as the e-mail sheet's mail switch, survive.
void TEthernetPage::WriteFlags(int flags) { DataModule().Flags->SetValue(flags); }

// Reads bytes up to the first element that is not loaded; the bytes from there on stay 0. With two
// elements loaded as 192 and 168, the edit gets 192.168.0.0.
void TEthernetPage::ShowAddress(TMsBaseData& item, TIpAddressEdit& edit) {
  edit.clear();
  TIpAddress address{};
  for (int i = 0; i < static_cast<int>(address.size()) && IsLoadedElement(item, i); ++i)
    address[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(item.GetVectorElement(i));
  edit.SetAddress(address);
}

// Stops at the first element that cannot be written, leaving it and those after it unchanged. The
// element writes are enclosed by SetDelayedWrite(true) and SetDelayedWrite(false), and the second
// call has to be reached to end the delayed mode.
void TEthernetPage::WriteAddress(TMsBaseData& item, const TIpAddress& address) {
  item.SetDelayedWrite(true);
  for (int i = 0; i < static_cast<int>(address.size()) && IsWritableElement(item, i); ++i)
    item.SetVectorElement(i, address[static_cast<std::size_t>(i)]);
  item.SetDelayedWrite(false);
}

// Fills the controls from the data module and clears the edit marks. It also runs after a store,
// so the sheet then shows the items' values instead of what was typed.
void TEthernetPage::TabImpostazioniEthernetShow() {
  const THourGlass hourGlass;
  THydroDataModule& module = DataModule();
  const int flags = ReadFlags();
  FComboDHCP->setCurrentIndex((flags & ethernet::kDhcpOffBit) ? 0 : kDhcpOnItem);
  FComboVelocita->setCurrentIndex((flags & ethernet::kFastBit) ? kSecondItem : 0);
  FComboDuplex->setCurrentIndex((flags & ethernet::kFullDuplexBit) ? kSecondItem : 0);
  for (const auto& [item, edit] : AddressItems()) ShowAddress(*item, *edit);
  TMsBaseData& mac = *module.MACAddress;
  for (std::size_t i = 0; i < FEditMAC.size(); ++i) {
    const int element = static_cast<int>(i);
    // A byte that is not loaded shows as an empty field, which keeps it distinct from a real "00".
    FEditMAC[i]->setText(IsLoadedElement(mac, element)
                             ? HexByte(static_cast<int>(mac.GetVectorElement(element)))
                             : QString());
  }
  // Depends on the DHCP combo, so it has to follow the setCurrentIndex call above, which does not
  // run ComboDHCPChange.
  EnableStaticIpEdits();
  const TFillingControls filling(FillingControls());
  TMsBaseData& alarms = *module.TipiSensoriPerMail;
  const int elements = LoadedElementCount(alarms);
  for (QCheckBox* box : FAlarmBoxes) {
    // The tag splits into an element and a bit within it: tag 7 is bit 7 of element 0, tag 8 is
    // bit 0 of element 1.
    const int element = Tag(*box) / kBitsPerElement;
    // The light kind's bit lies in a second element, which not every
    // controller has: without it the box keeps what it shows.
    if (element >= elements || (element > 0 && elements != kLightAlarmElements)) continue;
    box->setChecked(
        (static_cast<int>(alarms.GetVectorElement(element)) >> (Tag(*box) % kBitsPerElement)) & 1);
  }
  ResetEditColours(Sheet("TabImpostazioniEthernet"));
  ResetEditColours(*FPanelAllarmiEthernet);
}

// Goes by what the combo shows, not by the stored flag, so the edits follow a new choice before it
// is stored.
void TEthernetPage::EnableStaticIpEdits() {
  const bool fixedAddresses = FComboDHCP->currentIndex() != kDhcpOnItem;
  for (const auto& [item, edit] : AddressItems()) edit->setEnabled(fixedAddresses);
}

void TEthernetPage::EditGatewayChange(QLineEdit& edit) { MarkEdited(edit, FillingControls()); }

void TEthernetPage::ComboDHCPChange() {
  MarkEdited(*FComboDHCP, FillingControls());
  EnableStaticIpEdits();
}

void TEthernetPage::CheckAllarmeTemperaturaClick(QCheckBox& box) {
  MarkEdited(box, FillingControls());
}

// Stores the whole sheet, whether or not a control was edited. The flags go first, then the
// addresses, the MAC bytes and the alarm bits. The addresses are written even while DHCP is on and
// their edits are disabled.
void TEthernetPage::ActionMemorizzaGeneraliExecute() {
  int flags = ethernet::WithBit(ReadFlags(), ethernet::kDhcpOffBit,
                                FComboDHCP->currentIndex() != kDhcpOnItem);
  WriteFlags(flags);
  EnableStaticIpEdits();
  // Builds on the local value that already carries the new DHCP bit, so the second write repeats
  // that bit and does not undo it.
  flags =
      ethernet::WithBit(flags, ethernet::kFastBit, FComboVelocita->currentIndex() == kSecondItem);
  flags = ethernet::WithBit(flags, ethernet::kFullDuplexBit,
                            FComboDuplex->currentIndex() == kSecondItem);
  WriteFlags(flags);
  {
    const THourGlass hourGlass;
    THydroDataModule& module = DataModule();
    for (const auto& [item, edit] : AddressItems()) WriteAddress(*item, edit->Address());
    TMsBaseData& mac = *module.MACAddress;
    mac.SetDelayedWrite(true);
    // Each field is parsed as hexadecimal, so "1F" is written as 31 and an empty field as 0.
    // Elements that cannot be written are skipped one by one, unlike in WriteAddress, which stops
    // at the first.
    for (std::size_t i = 0; i < FEditMAC.size(); ++i)
      if (IsWritableElement(mac, static_cast<int>(i)))
        mac.SetVectorElement(static_cast<int>(i), FEditMAC[i]->text().toInt(nullptr, kHexBase));
    mac.SetDelayedWrite(false);
    TMsBaseData& alarms = *module.TipiSensoriPerMail;
    const int elements = LoadedElementCount(alarms);
    for (QCheckBox* box : FAlarmBoxes) {
      const int element = Tag(*box) / kBitsPerElement;
      if (element >= elements) continue;
      // Reads the element again for each box, so the bits set for earlier boxes are kept, as are
      // bits without a box, such as bit 2.
      const int value = static_cast<int>(alarms.GetVectorElement(element));
      alarms.SetVectorElement(
          element, ethernet::WithBit(value, 1 << (Tag(*box) % kBitsPerElement), box->isChecked()));
    }
  }
  // The hourglass above is scoped to end before this call, which creates its own.
  TabImpostazioniEthernetShow();
}

}  // namespace reefdesk
