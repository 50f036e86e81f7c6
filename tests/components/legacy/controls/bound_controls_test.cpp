// The check box and the label bound to the older data, offscreen, over the
// fake protocol library: the check mark and the texts follow the data's
// change messages, and only the user's own toggles write.
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include "legacy/kry_check_box.h"
#include "legacy/kry_label.h"
#include "legacy/kry_number.h"
#include "legacy/kry_packet_data.h"
#include "legacy/kry_vector.h"
#include "legacy_fixture.h"

namespace reefdesk::test {
namespace {

constexpr int kCode = 7;

// The number reads and writes through a connection over the fake library, while the box starts
// unbound so that each test chooses when to bind it.
class BoundControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    number.SetSerialCode(kCode);
    number.SetConnection(&Fake.Connection);
    form.resize(300, 200);
    box = new TKryCheckBox(&form);
    box->setText(QStringLiteral("Box"));
    box->setGeometry(10, 10, 120, 24);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  // Returned by reference, so a test can both set what the device holds and see what a control
  // wrote to it.
  int& Device() { return Library.Control().Values(kCode)[0]; }
  // The device changed the value: the number hears of it and tells its clients.
  void DeviceChanges(int value) {
    // The order matters: the device value changes first, the number then drops what it had read,
    // and the message makes the clients read afresh. Notifying before invalidating could show them
    // the old value.
    Device() = value;
    number.Invalidate();
    number.NotifyClients(WM_DATACHANGED, reinterpret_cast<quintptr>(&number), 0);
  }
  // Clicks the centre of the check mark, not of the widget: the box is 120 pixels wide with a
  // short text, and a check box ignores clicks beyond its mark and text.
  void ClickBox() {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
  }
  // Keeps just the write calls from the library's log; each entry holds the serial code and the
  // value written.
  std::vector<std::vector<long long>> Writes() {
    std::vector<std::vector<long long>> writes;
    for (const TFakeProtocolCall& call : Library.Control().Calls)
      if (call.Name == "SetData") writes.push_back(call.Args);
    return writes;
  }

  // Members are destroyed in reverse order, so the form and its box go before the number, and the
  // number before the connection and library it uses.
  TFakeProtocolLibrary Library;
  TFakeConnection Fake{Library};
  TKryNumber number;
  QWidget form;
  TKryCheckBox* box = nullptr;
};

TEST_F(BoundControlsTest, TheDefaultsCheckEveryValueButZeroAndWritePastTheLimits) {
  EXPECT_EQ(box->Condition(), ccNotEqualTo);
  EXPECT_EQ(box->Resizer()->Component(), box);
  EXPECT_TRUE(box->Resizer()->LockControl());
  // The range 2 to 5 excludes both 1 and 0, the values the box writes by default, so the clicks
  // below prove that the limits do not alter them.
  number.SetValueMax(5);
  number.SetValueMin(2);
  box->SetNumber(&number);
  for (const auto& [value, checked] :
       std::vector<std::pair<int, bool>>{{0, false}, {3, true}, {-1, true}, {0, false}}) {
    DeviceChanges(value);
    EXPECT_EQ(box->isChecked(), checked) << value;
  }
  Library.Clear();
  ClickBox();
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(Device(), 1);
  ClickBox();
  EXPECT_EQ(Device(), 0);
  EXPECT_EQ(Writes(), (std::vector<std::vector<long long>>{{kCode, 1}, {kCode, 0}}));
  // Writing past the limits must not leave them switched off for other users of the number.
  EXPECT_FALSE(number.DisableLimits);
}

TEST_F(BoundControlsTest, AMaskedBitChecksAndWritesOnlyItsBits) {
  box->SetNumber(&number);
  box->SetCheckCondition(ccMaskedBit);
  box->CheckedValue = 4;
  box->SetConditionValue(4);
  // 13 is 1101 in binary, and 13 & 4 = 4 equals the checked value. Unchecking clears that bit
  // alone and gives 9; checking again sets it and gives 13.
  DeviceChanges(13);
  EXPECT_TRUE(box->isChecked());
  ClickBox();
  EXPECT_EQ(Device(), 9);
  DeviceChanges(9);
  EXPECT_FALSE(box->isChecked());
  ClickBox();
  EXPECT_EQ(Device(), 13);
}

TEST_F(BoundControlsTest, AMaskedBitThatCanNeverEqualTheCheckedValueNeverChecks) {
  box->SetNumber(&number);
  box->SetCheckCondition(ccMaskedBit);
  box->CheckedValue = 1;
  box->SetConditionValue(4);
  // value & 4 is either 0 or 4, so it can never equal the checked value 1.
  for (int value = 0; value < 16; ++value) {
    DeviceChanges(value);
    EXPECT_FALSE(box->isChecked()) << value;
  }
}

TEST_F(BoundControlsTest, TheComparisonsDecideTheMark) {
  box->SetNumber(&number);
  box->SetConditionValue(5);
  struct Case {
    TCheckCondition condition;
    int value;
    bool checked;
  };
  for (const Case& c :
       {Case{ccEqualTo, 5, true}, Case{ccEqualTo, 4, false}, Case{ccMinorOf, 4, true},
        Case{ccMinorOf, 5, false}, Case{ccGreaterOf, 6, true}, Case{ccGreaterOf, 5, false}}) {
    // Set directly, with no invalidation or message, so the mark can be right only if changing the
    // condition reads the device.
    Device() = c.value;
    box->SetCheckCondition(c.condition);  // reads the number afresh
    EXPECT_EQ(box->isChecked(), c.checked) << c.condition << " " << c.value;
  }
}

TEST_F(BoundControlsTest, AValueChangeWritesNothing) {
  box->SetNumber(&number);
  // Counts the box's own signal: marks that follow the data must stay silent, or they could be
  // taken for a user's toggle and written back.
  int toggles = 0;
  QObject::connect(box, &QCheckBox::toggled, [&] { ++toggles; });
  Library.Clear();
  DeviceChanges(3);
  DeviceChanges(0);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(toggles, 0);
  // The refresher's delivery takes the value without reading it.
  Library.Clear();
  // The message carries a pointer to this 32-bit value, so the variable has to outlive the call.
  const std::int32_t delivered = 6;
  SendDataMessage(box, WM_DATAAVAILABLE, reinterpret_cast<quintptr>(&delivered), 0);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(Library.CallNames().empty());
}

TEST_F(BoundControlsTest, AnUnboundOrDestroyedNumberLeavesTheBoxAlone) {
  EXPECT_TRUE(box->InitData());
  ClickBox();  // nothing to write to
  EXPECT_TRUE(Writes().empty());
  {
    // Destroyed at the end of the block while still bound, after which the box must hold no
    // pointer to it.
    TKryNumber passing;
    box->SetNumber(&passing);
    EXPECT_EQ(passing.Clients().size(), 1u);
  }
  EXPECT_EQ(box->Value(), nullptr);
  box->SetNumber(&number);
  // The opposite order: the box goes first and has to remove itself from the number's clients, or
  // a later notification would reach a deleted widget.
  delete box;
  box = nullptr;
  EXPECT_TRUE(number.Clients().empty());
}

class BoundLabelTest : public BoundControlsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, since it prepares and shows the form. The label is added to a
    // form already visible and therefore needs its own show.
    BoundControlsTest::SetUp();
    label = new TKryLabel(&form);
    label->setGeometry(150, 50, 100, 20);
    label->show();
  }
  TKryLabel* label = nullptr;
};

TEST_F(BoundLabelTest, ANumberIsRefusedAndThePreviousDatumStays) {
  TKryVector vector;
  label->SetNumber(&vector);
  label->SetNumber(&number);
  // Refusal leaves the earlier binding whole: the vector stays attached and the number gains no
  // client.
  EXPECT_EQ(label->Value(), &vector);
  EXPECT_TRUE(number.Clients().empty());
}

TEST_F(BoundLabelTest, AVectorShowsItsElementsAsText) {
  TKryVector vector;
  vector.SetSerialCode(kCode + 1);
  vector.SetArrayDimension(4);
  vector.SetConnection(&Fake.Connection);
  label->SetNumber(&vector);
  // Placeholder shown until a change message makes the label read the elements.
  EXPECT_EQ(label->text(), "n.d.");
  auto& device = Library.Control().Values(kCode + 1);
  device[0] = 72;
  device[1] = 105;
  // The zero ends the text, so the 33 after it, an exclamation mark, is not shown.
  device[2] = 0;
  device[3] = 33;
  vector.NotifyClients(WM_DATACHANGED, reinterpret_cast<quintptr>(&vector), 0);
  EXPECT_EQ(label->text(), "Hi");
  // The bytes are the units' code page, whatever the style.
  device[0] = 0xE8;
  // In Windows-1252 0x80 is the euro sign, while Latin-1 has a control character there, so this
  // byte tells the two apart.
  device[1] = 0x80;
  device[2] = 0;
  label->SetLabelStyle(lsFlag);
  vector.Invalidate();
  vector.NotifyClients(WM_DATACHANGED, reinterpret_cast<quintptr>(&vector), 0);
  EXPECT_EQ(label->text(), QString::fromUtf8("è€"));
}

TEST_F(BoundLabelTest, APacketShowsAFlagRoundedHalfUpOrItsValue) {
  TKryPacketData packet;
  packet.Transformation = ttFormula;
  // With these coefficients the raw byte is scaled by 0.1: 4 becomes 0.4 and 5 becomes 0.5.
  packet.SetCoeffs(0.1, 0, 0, 1);
  label->SetNumber(&packet);
  const auto deliver = [&](unsigned char raw) {
    // The raw value is the fifth byte of the buffer.
    const unsigned char buffer[] = {1, 0, 0, 0, raw};
    packet.SetFromBuffer(buffer);
    packet.NotifyClients(WM_DATACHANGED, reinterpret_cast<quintptr>(&packet), 0);
  };
  label->SetLabelStyle(lsLabeledFlag);
  label->SetStatusColor(1, Qt::green);
  label->SetStatusColor(0, Qt::red);
  // 0.4 rounds to 0 and picks the text and colour of status 0; the 0.5 delivered next rounds up to
  // 1 and picks those of status 1.
  deliver(4);
  EXPECT_EQ(label->text(), "OFF");
  EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(Qt::red));
  deliver(5);
  EXPECT_EQ(label->text(), "ON");
  EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(Qt::green));
  label->SetStatusText(1, QStringLiteral("Acceso"));
  // A new status text shows at once, without another delivery.
  EXPECT_EQ(label->text(), "Acceso");
  label->SetLabelStyle(lsValue);
  EXPECT_EQ(label->ChildLabel(), nullptr);
  deliver(4);
  EXPECT_EQ(label->text(), "0.4");
  // The format applies to the value already held: two decimals, then the quoted letter taken
  // literally.
  label->SetDataFormat(QStringLiteral("0.00 'V'"));
  EXPECT_EQ(label->text(), "0.40 V");
  label->SetLabelStyle(lsLabeledValue);
  // The caption label exists only in the labelled style here; the plain value style above had
  // none.
  ASSERT_NE(label->ChildLabel(), nullptr);
  EXPECT_TRUE(label->ChildLabel()->isVisible());
}

}  // namespace
}  // namespace reefdesk::test
