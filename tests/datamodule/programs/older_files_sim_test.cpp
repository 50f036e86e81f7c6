// Configuration files of older controller firmware read by the data list's
// document reader into simulated controllers: complex-programme tables the
// file lacks are cleared, the older manual-output and condition layouts are
// loaded cell by cell, and validity windows become time conditions.
#include "programme_sim_fixture.h"

namespace reefdesk::test {
namespace {

// DataOf compares these with the Name attribute, so they must match the item names in the saved
// document exactly.
const QString kRelations = QStringLiteral("RelazioniProgrammiComplessi");
const QString kWindows = QStringLiteral("TempoValiditaXY");

// A missing child gives a null element, and QDom accepts further lookups on a null element, so
// calls can be nested without checks in between.
QDomElement Child(const QDomElement& parent, const char* name) {
  return parent.firstChildElement(QString::fromLatin1(name));
}

// The elements are collected before the caller changes anything, because removing a node during a
// sibling walk would lose the way to the next one. A QDomElement is a handle, so edits made
// through the vector change the document itself.
std::vector<QDomElement> Children(const QDomElement& parent, const char* name) {
  std::vector<QDomElement> children;
  for (QDomElement child = Child(parent, name); !child.isNull();
       child = child.nextSiblingElement(QString::fromLatin1(name))) {
    children.push_back(child);
  }
  return children;
}

// Taking the element by value still edits the document, since the copy refers to the same node.
// The old children go first, otherwise the new text would be appended to the old.
void SetText(QDomElement element, const QString& text) {
  while (element.hasChildNodes()) element.removeChild(element.firstChild());
  element.appendChild(element.ownerDocument().createTextNode(text));
}

// The condition item as a 7.00 controller writes it: 7-byte rows of five
// fields.
void MakeShortRelations(const QDomDocument& document) {
  QDomElement data = DataOf(document, kRelations);
  QDomElement description = Child(data, "Description");
  SetText(Child(description, "Byte"), QStringLiteral("7"));
  QDomElement structure = Child(description, "Structure");
  // Drops TempoAttesa (one byte) and Ripetizione (two bytes), which takes the row from 10 bytes to
  // 7. The description and the cells below must lose the same fields, or the document would
  // contradict itself.
  for (int i = 0; i < 2; ++i) structure.removeChild(structure.lastChildElement());
  // The table is one Row element in which each condition is a Cell, so the first Row is enough.
  for (QDomElement cell : Children(Child(Child(data, "Value"), "Row"), "Cell")) {
    for (int i = 0; i < 2; ++i) cell.removeChild(cell.lastChildElement());
  }
}

// Cell k's start and end of the file's validity windows.
void SetWindow(const QDomDocument& document, std::size_t k, int start, int end) {
  const QDomElement data = DataOf(document, kWindows);
  // A window is a Cell holding two Field elements, start and then end, each with its value in a
  // Cell of its own. An index past the last window throws from at().
  const QDomElement cell = Children(Child(Child(data, "Value"), "Row"), "Cell").at(k);
  const std::vector<QDomElement> fields = Children(cell, "Field");
  SetText(Child(fields.at(0), "Cell"), QString::number(start));
  SetText(Child(fields.at(1), "Cell"), QString::number(end));
}

// A condition row in the controller's little-endian bytes.
unitsim::Bytes TimeRow(int programme, int start, int end, int day) {
  // Start, end and day are interleaved because each spans parts of two decoded fields, and the
  // two-byte ones are stored low byte first. For 9:00, 16200 = 0x3F48 puts 0x3F in byte 2 and 0x48
  // in byte 4. The last two bytes are 0x807F.
  return {static_cast<std::uint8_t>(programme),
          254,
          static_cast<std::uint8_t>(start >> 8),
          static_cast<std::uint8_t>(end >> 8),
          static_cast<std::uint8_t>(start),
          static_cast<std::uint8_t>(day >> 8),
          static_cast<std::uint8_t>(end),
          static_cast<std::uint8_t>(day),
          0x7F,
          0x80};
}

// The whole part of the clock base 46100.25 set by the fixture; new time conditions start on this
// day.
constexpr int kToday = 46100;
// Times count 1800 units to the hour, two seconds each, so 9:00 is 16200 and a full day is 43200.
constexpr int kNine = 9 * 1800;
constexpr int kFive = 17 * 1800;

class OlderFiles : public SimulatedProgrammes {};

TEST_F(OlderFiles, TablesTheFileLacksAreClearedOnTheController) {
  QDomDocument document = Saved();
  for (const char* name : {"TempoProgrammiComplessi", "RelazioniProgrammiComplessi",
                           "UsciteProgrammiComplessi", "PompeProgrammiComplessi"}) {
    QDomElement data = DataOf(document, QString::fromLatin1(name));
    data.parentNode().removeChild(data);
  }
  ASSERT_TRUE(Load(document));
  EXPECT_EQ(Item(kTempoProgrammiComplessi), unitsim::Bytes(16, 0xFF));
  // A cleared condition row is not all 0xFF: owner and sensor become 255, while the other bytes
  // stay. Bytes 3 and 4 still hold 4 and 1, the reference 0x0104 = 260.
  EXPECT_EQ(Row(kRelazioniProgrammiComplessi, 0, kRelationRow),
            (unitsim::Bytes{255, 255, 1, 4, 1, 5, 0, 0, 0, 0}));
  EXPECT_EQ(Item(kUsciteProgrammiComplessi), unitsim::Bytes(48, 0xFF));
  // Cleared pump rows mix 255 and 0, so they are compared row by row and not with one fill value.
  for (std::size_t row = 0; row < 8; ++row) {
    EXPECT_EQ(Row(kPompeProgrammiComplessi, row, 7),
              (unitsim::Bytes{255, 255, 255, 0, 0, 255, 255}))
        << row;
  }
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

TEST_F(OlderFiles, ManualOutputsOfAnotherLayoutAreTakenByPosition) {
  QDomDocument document = Saved();
  QDomElement data = DataOf(document, QStringLiteral("UsciteManuale"));
  QDomElement description = Child(data, "Description");
  SetText(Child(description, "Byte"), QStringLiteral("2"));
  SetText(Child(description, "DimY"), QStringLiteral("3"));
  QDomElement value = Child(data, "Value");
  const std::vector<QDomElement> rows = Children(value, "Row");
  for (std::size_t r = 3; r < rows.size(); ++r) value.removeChild(rows[r]);
  // The cells include one that is no number and one with a decimal comma. "x" leaves byte 3 at 0,
  // and "5,0" is read as 5 into byte 4.
  const char* cells[3][2] = {{"1", "2"}, {"3", "x"}, {"5,0", "6"}};
  for (std::size_t r = 0; r < 3; ++r) {
    const std::vector<QDomElement> row = Children(rows[r], "Cell");
    for (std::size_t c = 0; c < 2; ++c) SetText(row[c], QString::fromLatin1(cells[r][c]));
  }
  ASSERT_TRUE(Module->UsciteManuale->GetDetectedDimensionY() == 8);
  // Set after the document was saved and before it is loaded, so the 9 exists only in the module.
  // Unless the load clears rows 3 to 7, it would show up in byte 5 * 2 + 1 = 11.
  Module->UsciteManuale->SetMatrixElement(5, 1, 9);  // a later row the file lacks
  ASSERT_TRUE(Load(document));
  unitsim::Bytes expected(16, 0);
  expected[0] = 1;
  expected[1] = 2;
  expected[2] = 3;
  expected[4] = 5;
  expected[5] = 6;
  EXPECT_EQ(Item(kUsciteManuale), expected);
}

TEST_F(OlderFiles, ShortConditionRowsGainNoWaitAndWindowsBecomeTimeConditions) {
  QDomDocument document = Saved();
  MakeShortRelations(document);
  ASSERT_TRUE(Load(document));
  // Used rows get 0 in the fields the file lacks (the door condition had a
  // 30 s wait); free rows keep 255 there.
  EXPECT_EQ(Row(kRelazioniProgrammiComplessi, 3, kRelationRow),
            (unitsim::Bytes{1, 6, 0, 1, 0, 0, 0, 0, 0, 0}));
  // Programme 1 runs 9:00 to 17:00: a time condition after its rows.
  EXPECT_EQ(Row(kRelazioniProgrammiComplessi, 4, kRelationRow), TimeRow(1, kNine, kFive, kToday));
  // The wait is 255 and the repetition is the number 255, not 0xFFFF, hence the bytes 255, 255, 0
  // at the end.
  EXPECT_EQ(Row(kRelazioniProgrammiComplessi, 5, kRelationRow),
            (unitsim::Bytes{255, 255, 0, 0, 0, 0, 0, 255, 255, 0}));
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

// DimX is the number of windows the file claims to hold. Converted tells whether programme 1 gets
// its time condition in row 4.
struct TWindowCountCase {
  const char* DimX;  // none: the description has no DimX
  bool Converted;
  // A description without a readable DimX is refused by the reader of the
  // window item itself, after the conditions have taken the windows.
  bool Loads;
};

TEST_F(OlderFiles, TheFilesWindowCountStaysWithinTheProgrammes) {
  // Programme 1 has the second window, so a count of 2 reaches it and a count of 1 does not. A
  // huge count must be limited to the programmes, a negative one converts nothing, and an absent
  // or unreadable one still converts.
  const TWindowCountCase cases[] = {{"2000000000", true, true}, {"-1", false, true},
                                    {nullptr, true, false},     {"eight", true, false},
                                    {"2", true, true},          {"1", false, true}};
  const unitsim::Bytes before = Item(kRelazioniProgrammiComplessi);
  for (const TWindowCountCase& c : cases) {
    const std::string name = c.DimX != nullptr ? c.DimX : "none";
    // Each case starts from the same table, first in the controller and then in the module's copy.
    // Otherwise the time condition of an earlier case would remain in row 4 and pass for a new
    // one.
    ASSERT_TRUE(System.Simulator().setItemValue(238, kRelazioniProgrammiComplessi, before));
    ASSERT_TRUE(Module->RelazioniProgrammiComplessi->LoadCurrentDeviceData());
    QDomDocument document = Saved();
    MakeShortRelations(document);
    QDomElement description = Child(DataOf(document, kWindows), "Description");
    QDomElement dimX = Child(description, "DimX");
    if (c.DimX == nullptr) {
      description.removeChild(dimX);
    } else {
      SetText(dimX, QString::fromLatin1(c.DimX));
    }
    // An expectation and not an assertion, because the conversion is checked even when the load is
    // refused.
    EXPECT_EQ(Load(document), c.Loads) << name;
    const unitsim::Bytes row = Row(kRelazioniProgrammiComplessi, 4, kRelationRow);
    EXPECT_EQ(row == TimeRow(1, kNine, kFive, kToday), c.Converted) << name;
  }
}

// Shorter rows make the load depend on the windows, so their absence is a failure here, whereas
// absent programme tables are simply cleared.
TEST_F(OlderFiles, ChangedConditionsWithoutWindowsFailTheLoad) {
  QDomDocument document = Saved();
  MakeShortRelations(document);
  QDomElement windows = DataOf(document, kWindows);
  windows.parentNode().removeChild(windows);
  EXPECT_FALSE(Load(document));
}

TEST_F(OlderFiles, AFileFrom700WithTheControllersLayoutConvertsItsWindowsAsTheyAreWritten) {
  QDomDocument document = Saved();
  // The saved rows keep their 10 bytes, so the layout gives no reason to convert. The file version
  // does: 7.00 is 0x700, with the major number in the high byte.
  Module->FLoadingFile = true;
  Module->FFileControllerVersion = 0x700;
  ASSERT_TRUE(Load(document));
  EXPECT_EQ(Row(kRelazioniProgrammiComplessi, 4, kRelationRow), TimeRow(1, kNine, kFive, kToday));
  // Loaded once more: the programme has its time condition already.
  ASSERT_TRUE(Load(document));
  // Owner 255 marks row 5 as still free, so the second load added no further time condition.
  EXPECT_EQ(Row(kRelazioniProgrammiComplessi, 5, kRelationRow)[0], 255);
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

// The patch gives the free rows to programme 1 before the module reads the table.
class FullConditionTable : public SimulatedProgrammes {
 protected:
  FullConditionTable() : SimulatedProgrammes("full-system.json", NoFreeConditionRow) {}
};

TEST_F(FullConditionTable, AWindowWithoutAFreeRowEndsTheConversionWithAMessage) {
  QDomDocument document = Saved();
  MakeShortRelations(document);
  // Programmes 0 and 1 now both have a window, yet a single message is expected, and the load
  // still succeeds.
  SetWindow(document, 0, 100, 200);
  const unitsim::Bytes before = Item(kRelazioniProgrammiComplessi);
  ASSERT_TRUE(Load(document));
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0],
            (Module->Translator->GetString(321) + ": " + Module->Translator->GetString(1043))
                .toStdString());
  // Nothing was overwritten; only the lacking fields became 0.
  const unitsim::Bytes after = Item(kRelazioniProgrammiComplessi);
  // The loop uses offsets of one buffer in the other, so unequal sizes must stop the test here.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t at = 0; at < after.size(); at += kRelationRow) {
    EXPECT_EQ(unitsim::Bytes(after.begin() + at, after.begin() + at + 7),
              unitsim::Bytes(before.begin() + at, before.begin() + at + 7))
        << at / kRelationRow;
  }
}

class Firmware700Files : public SimulatedProgrammes {
 protected:
  Firmware700Files() : SimulatedProgrammes("full-system.json", Firmware700Controller) {}
};

// The file version is the same as in the converting test above, but this controller's 7-byte rows
// have no room for bytes 7 to 9 of a time condition. The table must stay as it was, byte for byte.
TEST_F(Firmware700Files, AController700KeepsItsWindows) {
  const unitsim::Bytes before = Item(kRelazioniProgrammiComplessi);
  QDomDocument document = Saved();
  Module->FLoadingFile = true;
  Module->FFileControllerVersion = 0x700;
  ASSERT_TRUE(Load(document));
  EXPECT_EQ(Item(kRelazioniProgrammiComplessi), before);
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

class OlderControllerFiles : public SimulatedProgrammes {
 protected:
  // The empty patch replaces the default ControllerAlone.
  OlderControllerFiles() : SimulatedProgrammes("older-controller.json", {}) {}
};

TEST_F(OlderControllerFiles, AControllerWithoutProgrammesGetsNothingWritten) {
  QDomDocument document = Saved();
  // Taken after the save, so that only the frames of the load are searched.
  const std::size_t from = LogSize();
  ASSERT_TRUE(Load(document));
  for (const std::string& frame : FramesTo(from, 12)) {
    EXPECT_EQ(frame.find(" 2B "), std::string::npos) << frame;
  }
  // Asked directly, because Item() would turn a missing item into an empty one.
  EXPECT_FALSE(ControllerItem(kPompeProgrammiComplessi).has_value());
  EXPECT_TRUE(DataListErrors.empty()) << DataListErrors.front();
}

}  // namespace
}  // namespace reefdesk::test
