// Reading the configuration document into the units: pairing by DeviceId,
// items matched by name and serial code, changed descriptions, both decimal
// separators, and documents that must not load.
#include <gtest/gtest.h>

#include <QLocale>

#include "components/datamodel/document_text.h"
#include "document_fixture.h"

namespace reefdesk::test {
namespace {

using document::kConfigurationTreeBounds;

using Texts = std::vector<std::string>;

// The text is a copy, so the caller keeps its own unchanged. The check reports a pattern that does
// not occur, since the test would otherwise go on with the document as it was. All occurrences
// change: a pattern meant for one item must be long enough to fit nowhere else.
QByteArray Replaced(QByteArray text, const QByteArray& before, const QByteArray& after) {
  EXPECT_TRUE(text.contains(before)) << before.toStdString();
  return text.replace(before, after);
}

QByteArray Nested(int depth) {
  return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// An element with that many attributes.
QByteArray WithAttributes(qsizetype count) {
  // Attribute names must differ within an XML element, so each takes its index: a count of 2 gives
  // a0 and a1. With equal names the text would be refused as malformed and no bound would be
  // tested.
  QByteArray element = "<a";
  for (qsizetype i = 0; i < count; ++i) element += " a" + QByteArray::number(i) + "=\"\"";
  return element + "/>";
}

// Tests change the units in two ways: through the model, or straight in UnitMemory, which the
// model learns of only when it reads the item again.
class DocumentRead : public ::testing::Test, public TSmallSystem {
 protected:
  QByteArray Golden() { return FixtureText("small_system.xml"); }

  // The golden document with content in the list's own CustomData.
  QByteArray WithListData(const QByteArray& content) {
    // The pattern holds both attributes, in the order of the fixture file, and so meets the list's
    // element and not the bare CustomData elsewhere in the document.
    return Replaced(Golden(), "<CustomData Client=\"0\" Version=\"3\"/>",
                    "<CustomData Client=\"0\" Version=\"3\">" + content + "</CustomData>");
  }
};

TEST_F(DocumentRead, GoldenDocumentPutsEveryValueBackIntoItsUnit) {
  // After this step the units differ from the file, so equal bytes below prove that the load wrote
  // them. It also empties the call log, so Writes lists the requests of the load alone.
  ChangeEverything();
  ASSERT_TRUE(Load(Golden()));
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(UnitMemory(1, 5), (Bytes{0xFD, 0x00}));
  EXPECT_EQ(UnitMemory(1, 7), (Bytes{1, 2, 3}));
  EXPECT_EQ(UnitMemory(1, 9), (Bytes{'L', 'u', 'c', 'e', 0x2C, 0x01, 'P', 'o', 0, 0, 5, 0}));
  EXPECT_EQ(UnitMemory(2, 3), (Bytes{20, 21, 22, 23}));
  // Unit 3 is big-endian, yet its bytes stay in the same order, because the elements are one byte
  // long.
  EXPECT_EQ(UnitMemory(3, 3), (Bytes{30, 31, 32, 33}));
  // Each item goes to its unit whole; a text field also goes at once.
  EXPECT_EQ(Writes(),
            (Texts{"SetData(5,2,-1)", "SetVector(7,3,0,0)", "SetVectorElement(9,6,0,255)",
                   "SetVectorElement(9,6,1,255)", "SetVector(9,12,0,0)", "SetMatrixRow(3,2,0)",
                   "SetMatrixRow(3,2,1)", "SetMatrixRow(3,2,0)", "SetMatrixRow(3,2,1)"}));
  for (TMsDevice* device : {Controller, Power}) {
    EXPECT_TRUE(device->GetDataRead());
    EXPECT_FALSE(device->GetLoadingFromFile());
    for (int i = 0; i < device->GetDeviceCount(); ++i) {
      EXPECT_TRUE(device->GetDeviceDescriptor(i)->Matched);
    }
  }
  // The power units' file holds raw values: stored unconverted, converted again afterwards.
  EXPECT_FALSE(Power->StoreUserValue);
  EXPECT_TRUE(Outputs->GetConvertValues());
  Power->SetSelectedDevice(0);
  EXPECT_DOUBLE_EQ(Outputs->GetMatrixElement(1, 1), 2.3);
}

TEST_F(DocumentRead, InstancesPairByDeviceIdWhateverTheirOrder) {
  QByteArray text = Golden();
  // The swap goes through a third ID. Changing 1002 straight to 1003 would give two equal IDs, and
  // the next replacement would turn both into 1002.
  text = Replaced(text, "ID=\"1002\"", "ID=\"TMP\"");
  text = Replaced(text, "ID=\"1003\"", "ID=\"1002\"");
  text = Replaced(text, "ID=\"TMP\"", "ID=\"1003\"");
  ASSERT_TRUE(Load(text));
  EXPECT_EQ(UnitMemory(2, 3), (Bytes{30, 31, 32, 33}));
  EXPECT_EQ(UnitMemory(3, 3), (Bytes{20, 21, 22, 23}));
}

TEST_F(DocumentRead, UnpairedInstancesGoThroughTheHandler) {
  const QByteArray text = Replaced(Golden(), "ID=\"1003\"", "ID=\"4242\"");
  std::vector<std::pair<int, bool>> offered;
  Power->OnReadDeviceDataError = [&](TLoadingDeviceErrorList& entries, int count,
                                     TEventOperation& operation) {
    // 1002 pairs by itself, which leaves one entry of the file and one unit. A failed assertion
    // here leaves only the handler, and the load goes on with the operation as it was preset.
    ASSERT_EQ(count, 2);
    for (TLoadingDeviceError* entry : entries) offered.emplace_back(entry->Id, entry->FromFile);
    entries[0]->Target = 1003;  // the file's 4242 goes to the unit 1003
    operation = eoLoadChosenPairs;
  };
  ASSERT_TRUE(Load(text));
  EXPECT_EQ(offered, (std::vector<std::pair<int, bool>>{{4242, true}, {1003, false}}));
  EXPECT_EQ(UnitMemory(3, 3), (Bytes{30, 31, 32, 33}));
  EXPECT_TRUE(Power->GetDataRead());

  // Without a handler the load fails, as it does for the controller, which has none.
  Power->OnReadDeviceDataError = nullptr;
  EXPECT_FALSE(Load(text));
  EXPECT_FALSE(Load(Replaced(Golden(), "ID=\"1001\"", "ID=\"1000\"")));
  // Both refusals show in the return value alone: an unresolved pairing records no error.
  EXPECT_TRUE(Errors.empty());
}

TEST_F(DocumentRead, HandlerMayAcceptOrDropUnpairedInstances) {
  const QByteArray text = Replaced(Golden(), "ID=\"1003\"", "ID=\"4242\"");
  int asked = 0;
  Power->OnReadDeviceDataError = [&](TLoadingDeviceErrorList& entries, int,
                                     TEventOperation& operation) {
    ++asked;
    if (asked == 1) {
      // The first answer chooses a pair and then drops it, which makes the load call the handler
      // again. The second accepts the instances as they are, so the load succeeds with 4242 unused
      // and unit 1003 left alone.
      entries[0]->Target = 1003;
      operation = eoDropChosenPairsAndAsk;
      return;
    }
    operation = eoAcceptAsTheyAre;
  };
  UnitMemory(3, 3) = {9, 9, 9, 9};
  ASSERT_TRUE(Load(text));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(UnitMemory(3, 3), (Bytes{9, 9, 9, 9}));
  EXPECT_FALSE(Power->GetDeviceDescriptor(1)->Matched);
}

TEST_F(DocumentRead, ItemsMatchByNameAndSerialCodeInAnyOrder) {
  // Livelli before Temperatura, and Canali with another serial code.
  QByteArray text = Golden();
  const qsizetype levels = text.indexOf("      <Data Name=\"Livelli\"");
  const qsizetype channels = text.indexOf("      <Data Name=\"Canali\"");
  // The slice runs from the start of Livelli to the start of Canali, so it is right only while the
  // two stand next to each other in the fixture file.
  const QByteArray levelsElement = text.mid(levels, channels - levels);
  text.remove(levels, channels - levels);
  text.insert(text.indexOf("      <Data Name=\"Temperatura\""), levelsElement);
  // The name still fits and only the code differs, 90 against 9, which is enough to make Canali
  // missing.
  text = Replaced(text, "Name=\"Canali\" SerialCode=\"9\"", "Name=\"Canali\" SerialCode=\"90\"");
  std::vector<std::string> missing;
  Channels->OnMissingFileData = [&](TMsBaseData& item) {
    EXPECT_FALSE(item.GetDevice()->GetLoadingFromFile());
    missing.push_back(item.Name());
  };
  ChangeEverything();
  ASSERT_TRUE(Load(text));
  EXPECT_EQ(missing, Texts{"Canali"});
  EXPECT_EQ(UnitMemory(1, 7), (Bytes{1, 2, 3}));
  // A record takes 6 bytes, 4 of text and 2 of threshold, so bytes 6 and 7 begin the second name.
  // They still hold the Xy of ChangeEverything.
  EXPECT_EQ(std::string(UnitMemory(1, 9).begin() + 6, UnitMemory(1, 9).begin() + 8), "Xy");
}

TEST_F(DocumentRead, OnlyColumnsChangedLoadsWhatFitsAndWarns) {
  // The file has two levels, the unit three.
  QByteArray text = Replaced(Golden(), "<DimX>3</DimX>", "<DimX>2</DimX>");
  text = Replaced(text, "            <Cell>3</Cell>\n", "");
  UnitMemory(1, 7) = {7, 8, 9};
  Controller->SetSelectedDevice(0);
  // This read puts the 9, for which the file has no cell, into the model as well, so that a vector
  // sent whole can carry it.
  ASSERT_TRUE(Levels->LoadCurrentDeviceData());
  std::vector<std::string> warned;
  List.OnWarningLoadFromFile = [&](TMsBaseData& item) { warned.push_back(item.Name()); };
  // Starts at another value so that loStandard below can only have come from the load. The handler
  // reads the operation and leaves it, so the preset decides.
  TLoadOperation preset = loDone;
  Levels->OnLoadChangedDataProperties = [&](TMsBaseData& item, QDomElement& node,
                                            TLoadOperation& operation) {
    EXPECT_EQ(node.attribute("Name"), "Livelli");
    EXPECT_FALSE(item.GetDevice()->GetLoadingFromFile());
    preset = operation;
  };
  ASSERT_TRUE(Load(text));
  EXPECT_EQ(preset, loStandard);
  EXPECT_EQ(warned, Texts{"Livelli"});
  EXPECT_EQ(UnitMemory(1, 7), (Bytes{1, 2, 9}));

  // Another element size: the preset refuses, and so does the load.
  Levels->OnLoadChangedDataProperties = nullptr;
  // The pattern runs on to the first cell, because a size of one byte alone would fit other items
  // too. The number of columns may differ, but a size of 2 against 1 ends the load with a
  // description mismatch.
  EXPECT_FALSE(Load(Replaced(text,
                             "<Byte>1</Byte>\n        </Description>\n        <Value>\n          "
                             "<Row>\n            <Cell>1</Cell>",
                             "<Byte>2</Byte>\n        </Description>\n        <Value>\n          "
                             "<Row>\n            <Cell>1</Cell>")));
  EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"Livelli", mceDescriptionMismatch, 0}}));
}

TEST_F(DocumentRead, IncongruousRowsLoadWhatFitsWithoutEvents) {
  Outputs->AllowIncongrousWrite = true;
  bool asked = false;
  Outputs->OnLoadChangedDataProperties = [&](TMsBaseData&, QDomElement&, TLoadOperation&) {
    asked = true;
  };
  // Only the block with the cells 22 and 23 goes, so unit 2 has a single row left in the file. The
  // replacement of DimY below changes every DimY of 2, but only unit 2 is checked after that load.
  const QByteArray oneRow = Replaced(Golden(),
                                     "          <Row>\n            <Cell>22</Cell>\n            "
                                     "<Cell>23</Cell>\n          </Row>\n",
                                     "");
  // The 7s mark the row that the file will lack. They are read into the model first and must still
  // be in the unit after the load.
  UnitMemory(2, 3) = {0, 0, 7, 7};
  Power->SetSelectedDevice(0);
  ASSERT_TRUE(Outputs->LoadCurrentDeviceData());
  ASSERT_TRUE(Load(Replaced(oneRow, "<DimY>2</DimY>", "<DimY>1</DimY>")));
  EXPECT_EQ(UnitMemory(2, 3), (Bytes{20, 21, 7, 7}));

  const QByteArray threeRows =
      Replaced(Golden(), "<Cell>32</Cell>\n            <Cell>33</Cell>\n          </Row>\n",
               "<Cell>32</Cell>\n            <Cell>33</Cell>\n          </Row>\n          "
               "<Row><Cell>1</Cell><Cell>1</Cell></Row>\n");
  ASSERT_TRUE(Load(threeRows));
  EXPECT_EQ(UnitMemory(3, 3), (Bytes{30, 31, 32, 33}));
  EXPECT_FALSE(asked);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(DocumentRead, NumbersLoadWithEitherSeparatorInEitherLocale) {
  // A default-constructed QLocale copies the current default, which is kept here to be restored
  // after the loops, since the default is shared by the whole process.
  const QLocale previous;
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    QLocale::setDefault(locale);
    for (const QByteArray& written : {QByteArray("25.3"), QByteArray("25,3"), QByteArray("-7,5")}) {
      SCOPED_TRACE(locale.name().toStdString() + " " + written.toStdString());
      UnitMemory(1, 5) = {0, 0};
      ASSERT_TRUE(Load(Replaced(Golden(), "<Cell>25.3</Cell>", "<Cell>" + written + "</Cell>")));
      Controller->SetSelectedDevice(0);
      EXPECT_DOUBLE_EQ(Temperature->GetValue(), written == "-7,5" ? -7.5 : 25.3);
      // -7.5 in tenths is -75, as a signed 16-bit number 0xFFB5, stored low byte first as B5 FF.
      EXPECT_EQ(UnitMemory(1, 5), written == "-7,5" ? (Bytes{0xB5, 0xFF}) : (Bytes{0xFD, 0x00}));
    }
  }
  QLocale::setDefault(previous);
}

TEST_F(DocumentRead, ItemsKeptOutOfFilesAreSkipped) {
  // Riservato's empty element is skipped; an item that must not load ignores
  // even a complete element.
  Levels->CanLoadFromFile = false;
  ChangeEverything();
  ASSERT_TRUE(Load(Golden()));
  EXPECT_EQ(UnitMemory(1, 7), (Bytes{1, 99, 3}));
  EXPECT_EQ(UnitMemory(1, 11), Bytes{42});
  EXPECT_TRUE(Errors.empty());
}

TEST_F(DocumentRead, DeviceWithoutElementKeepsItsValuesAndTheLoadGoesOn) {
  QByteArray text = Golden();
  const qsizetype power = text.indexOf("  <Device Name=\"Power\"");
  text.remove(power, text.indexOf("</DeviceList>") - power);
  int missing = 0;
  Power->OnMissingFileDevice = [&](TMsDevice&) { ++missing; };
  ChangeEverything();
  ASSERT_TRUE(Load(text));
  // Called once for the device, not once for each of its two units. Unit 2 keeps the 0 that
  // ChangeEverything wrote at its last place.
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(UnitMemory(1, 7), (Bytes{1, 2, 3}));
  EXPECT_EQ(UnitMemory(2, 3), (Bytes{20, 21, 22, 0}));
}

TEST_F(DocumentRead, HandlersSeeTheListDataAndEachInstance) {
  std::vector<std::string> seen;
  List.OnReadCustomListData = [&](TComponent&, QDomElement& node, bool& abort) {
    seen.push_back("list " + node.attribute("Client").toStdString());
    abort = false;
  };
  Power->BeforeReadDeviceData = [&](TMsDevice&, int instance, QDomElement&,
                                    TLoadOperation& operation) {
    seen.push_back("before " + std::to_string(instance));
    if (instance == 1) operation = loDone;  // handled there: nothing loaded, not matched
  };
  Power->OnReadDeviceDataError = [&](TLoadingDeviceErrorList& entries, int,
                                     TEventOperation& operation) {
    seen.push_back("unpaired " + std::to_string(entries[0]->Id));
    operation = eoAcceptAsTheyAre;
  };
  Power->OnReadCustomDeviceData = [&](TMsDevice& device, int instance, QDomElement& node) {
    EXPECT_EQ(node.tagName(), "CustomData");
    EXPECT_TRUE(device.GetLoadingFromFile());
    seen.push_back("custom " + std::to_string(instance));
  };
  ChangeEverything();
  ASSERT_TRUE(Load(Golden()));
  // The list data comes first, then each instance with its own data. loDone for instance 1 skips
  // both its values and its custom data, and since it was not matched, its unit 1003 is offered as
  // unpaired afterwards.
  EXPECT_EQ(seen, (Texts{"list 0", "before 0", "custom 0", "before 1", "unpaired 1003"}));
  EXPECT_EQ(UnitMemory(3, 3), (Bytes{30, 31, 32, 0}));

  // A refusal of the list data loads nothing.
  List.OnReadCustomListData = [](TComponent&, QDomElement&, bool& abort) { abort = true; };
  ChangeEverything();
  EXPECT_FALSE(Load(Golden()));
  EXPECT_TRUE(Writes().empty());
}

TEST_F(DocumentRead, DocumentsThatAreNotDeviceListsChangeNothing) {
  // The node case repeats as many elements as the bound allows, and those of the golden document
  // carry it over. The attribute case spreads its total over elements of two attributes each, so
  // the bound for a single element is not what refuses it; the last case tests that one.
  const struct {
    const char* name;
    QByteArray text;
  } cases[] = {
      {"empty", ""},
      {"not XML", "ENCRYPTED_FILE_V_01.01 \x01\x02"},
      {"cut short", Golden().left(400)},
      {"another root", "<?xml version=\"1.0\"?>\n<Device Name=\"Power\" Model=\"20\"/>\n"},
      {"a device list without children", "<DeviceList>  </DeviceList>"},
      {"a model that is not a number", Replaced(Golden(), "Model=\"10\"", "Model=\"ten\"")},
      {"a document type with an entity",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE DeviceList [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
       "<DeviceList><Device Model=\"10\">&e;</Device></DeviceList>"},
      // Building a tree this deep takes time that grows much faster than its depth.
      {"elements nested far deeper than any configuration",
       Replaced(Golden(), "<CustomData/>", "<CustomData>" + Nested(2000) + "</CustomData>")},
      // Each would build a tree that takes far more memory or time than any
      // real configuration's.
      {"a configuration with the bound's worth of nodes more",
       WithListData(QByteArray("<a/>").repeated(kConfigurationTreeBounds.Nodes))},
      {"a configuration with the bound's worth of attributes more",
       WithListData(WithAttributes(2).repeated(kConfigurationTreeBounds.Attributes / 2))},
      {"an element with one attribute more than the bound",
       WithListData(WithAttributes(kConfigurationTreeBounds.ElementAttributes + 1))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Errors.clear();
    EXPECT_FALSE(Load(c.text));
    EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"KryDataList", mceFileContent, 0}}));
    EXPECT_TRUE(Writes().empty());
  }
}

TEST_F(DocumentRead, BrokenItemsEndTheLoadWithErrorFourteen) {
  // In the last case the row of 22 and 23 is split, which makes rows of 2, 1 and 1 cells where the
  // unit has 2 by 2.
  const struct {
    const char* name;
    QByteArray before;
    QByteArray after;
    std::string sender;
  } cases[] = {
      {"a cell that is not a number", "<Cell>2</Cell>", "<Cell>two</Cell>", "Livelli"},
      {"a data element without value",
       "<Value>\n          <Row>\n            <Cell>25.3</Cell>\n          </Row>\n        "
       "</Value>",
       "", "Temperatura"},
      {"a structured cell with a field too few", "<Field Type=\"str\">\n                <Cell>Po",
       "<Ignored Type=\"str\">\n                <Cell>Po", ""},
      {"a description without DimY", "<DimY>1</DimY>\n          <Signed>Yes", "<Signed>Yes",
       "Temperatura"},
      {"an instance ID that is not a number", "ID=\"1002\"", "ID=\"x\"", "Power"},
      {"a serial code that is not a number", "SerialCode=\"7\"", "SerialCode=\"\"", "Controller"},
      {"rows that do not fit", "          <Row>\n            <Cell>22</Cell>",
       "          <Row>\n            <Cell>22</Cell></Row><Row>", "Uscite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Errors.clear();
    EXPECT_FALSE(Load(Replaced(Golden(), c.before, c.after)));
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Code, mceFileContent);
    if (!c.sender.empty()) {
      EXPECT_EQ(Errors[0].Sender, c.sender);
    }
    EXPECT_FALSE(Controller->GetLoadingFromFile());
    EXPECT_FALSE(Power->GetLoadingFromFile());
  }
}

TEST_F(DocumentRead, CompositionCheckComparesInstanceCounts) {
  auto check = [this](const QByteArray& text) {
    QByteArray copy = text;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return List.CheckSystemComposition(&buffer);
  };
  int asked = 0;
  // The handler is asked when the instance counts agree, finds same preset to true and may turn it
  // to false.
  Power->OnCheckDeviceComposition = [&](TMsDevice&, QDomElement& node, bool& same) {
    ++asked;
    EXPECT_EQ(node.attribute("Name"), "Power");
    EXPECT_TRUE(same);
  };
  EXPECT_TRUE(check(Golden()));
  EXPECT_EQ(asked, 1);

  QByteArray oneUnit = Golden();
  const qsizetype second = oneUnit.indexOf("    <IstanzaDispositivo ID=\"1003\"");
  oneUnit.remove(second, oneUnit.indexOf("  </Device>\n</DeviceList>") - second);
  EXPECT_FALSE(check(oneUnit));
  // Still 1: with one instance in the file against two units the check fails without asking the
  // handler.
  EXPECT_EQ(asked, 1);

  Power->OnCheckDeviceComposition = [](TMsDevice&, QDomElement&, bool& same) { same = false; };
  EXPECT_FALSE(check(Golden()));
  EXPECT_FALSE(check(Replaced(Golden(), "Model=\"20\"", "Model=\"21\"")));
  EXPECT_TRUE(Writes().empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(DocumentRead, CurrentDeviceDataLoadsOneElementIntoTheSelectedInstanceWithoutPairing) {
  QDomDocument document;
  ASSERT_TRUE(document.setContent(Golden()));
  QDomElement power = document.documentElement().lastChildElement("Device");
  Power->SetSelectedDevice(1);
  // Index 0 counts the instances inside the element, not the units. The selected unit, 1003 at
  // address 3, therefore gets the values saved for 1002, and its descriptor still becomes matched.
  ASSERT_TRUE(Power->ReadCurrentDeviceData(power, 0));  // the element of the unit 1002
  EXPECT_EQ(UnitMemory(3, 3), (Bytes{20, 21, 22, 23}));
  EXPECT_TRUE(Power->GetDeviceDescriptor(1)->Matched);

  // The element has the instances 0 and 1, so 2 is out of range. This and the null element give
  // mceFileContent; a missing selection gives mceNoInstance.
  EXPECT_FALSE(Power->ReadCurrentDeviceData(power, 2));
  EXPECT_FALSE(Power->ReadCurrentDeviceData(QDomElement(), 0));
  Power->DeleteSelectedDevice();  // nothing selected now
  EXPECT_FALSE(Power->ReadCurrentDeviceData(power, 0));
  EXPECT_EQ(Errors, (std::vector<TRecordedError>{{"Power", mceFileContent, 0},
                                                 {"Power", mceFileContent, 0},
                                                 {"Power", mceNoInstance, 0}}));
}

TEST_F(DocumentRead, WithoutBusConnectionTheFileMakesVirtualInstances) {
  // With no bus the instances come from the file: one for each of its instance elements, in its
  // order, with the ID and the byte order written there.
  Connection.DisconnectFromBus();
  ASSERT_TRUE(Load(Golden()));
  EXPECT_TRUE(Power->GetVirtual());
  ASSERT_EQ(Power->GetDeviceCount(), 2);
  EXPECT_EQ(Power->GetDeviceInstance(0)->DeviceId, 1002);
  EXPECT_EQ(Power->GetDeviceInstance(1)->DeviceId, 1003);
  EXPECT_EQ(Power->GetDeviceInstance(1)->BigEndian, 1);

  QByteArray empty = Golden();
  const qsizetype first = empty.indexOf("    <IstanzaDispositivo ID=\"1002\"");
  empty.remove(first, empty.indexOf("  </Device>\n</DeviceList>") - first);
  EXPECT_FALSE(Load(empty));
  EXPECT_EQ(Errors.back(), (TRecordedError{"Power", mceNoInstancesInFile, mceNoConnection}));
}

}  // namespace
}  // namespace reefdesk::test
