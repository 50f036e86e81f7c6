// A small controller system on the fake bus for the configuration document:
// a controller with a value in user units, a vector, a vector of records and
// an item kept out of files; two power units that store raw values, one of
// them big-endian.
#pragma once

#include <QBuffer>
#include <QFile>

#include "datamodel/transformations.h"
#include "datamodel_fixture.h"

namespace reefdesk::test {

using Bytes = std::vector<std::uint8_t>;

struct TSmallSystem : TDataModelRig {
  TSmallSystem() {
    TFakeBus& bus = Bus();
    TFakeUnit& controller = bus.AddUnit(1, 10);  // DeviceId 1001
    controller.Items[5] = TFakeItem::Single(2);
    controller.Items[5].Memory = {0xFD, 0x00};  // 253: 25.3 in tenths
    controller.Items[7] = TFakeItem::Vector(3, 1);
    controller.Items[7].Memory = {1, 2, 3};
    controller.Items[9] = TFakeItem::Vector(2, 6);
    controller.Items[9].Structured = true;
    controller.Items[9].Memory = {'L', 'u', 'c', 'e', 0x2C, 0x01, 'P', 'o', 0, 0, 0x05, 0x00};
    controller.Items[11] = TFakeItem::Single(1);
    controller.Items[11].Memory = {42};
    for (int address : {2, 3}) {
      TFakeUnit& power = bus.AddUnit(address, 20);  // DeviceId 1002, 1003
      power.Items[3] = TFakeItem::Matrix(2, 2, 1);
      for (int i = 0; i < 4; ++i) {
        power.Items[3].Memory[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(address * 10 + i);
      }
    }
    bus.UnitAt(3)->Properties.BigEndian = 1;

    Tenths.CoeffA = 0.1;
    Controller = MakeDevice("Controller", 10);
    Temperature = MakeItem(Controller, "Temperatura", 5, 2);
    Temperature->DataSigned = true;
    Temperature->SetTransformation(&Tenths);
    Levels = MakeItem(Controller, "Livelli", 7, 1, 3);
    Channels = MakeItem(Controller, "Canali", 9, 1, 2);
    Channels->SetStructure(true);
    TStructureItem* name = Channels->GetStructureData()->Add();
    name->SetItemName("Nome");
    name->SetDataType(dtString);
    name->SetArrayElements(4);
    TStructureItem* threshold = Channels->GetStructureData()->Add();
    threshold->SetItemName("Soglia");
    threshold->SetDataType(dtTwoBytes);
    Reserved = MakeItem(Controller, "Riservato", 11, 1);
    Reserved->CanSaveToFile = false;

    Power = MakeDevice("Power", 20);
    Power->StoreUserValue = false;
    Outputs = MakeItem(Power, "Uscite", 3, 1, 2, 2);
    Outputs->SetTransformation(&Tenths);

    List.OnWriteCustomListData = [](TComponent&, QDomElement& node) {
      node.setAttribute("Version", "3");
      node.setAttribute("Client", "0");
    };
    ConnectBus();
    for (TMsDevice* device : {Controller, Power}) {
      EXPECT_TRUE(device->Connect());
      device->InitData();
    }
    Bus().ClearLog();
  }

  QByteArray SavedDocument() {
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(List.SaveToStream(&buffer));
    return text;
  }

  bool Load(const QByteArray& text) {
    QByteArray copy = text;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return List.LoadFromStream(&buffer);
  }

  Bytes& UnitMemory(int address, unsigned code) {
    return Bus().UnitAt(address)->Items[code].Memory;
  }

  // Requests that change a unit.
  std::vector<std::string> Writes() const {
    std::vector<std::string> writes;
    for (const TFakeCall& call : static_cast<TFakeBus*>(Connection.MsBusComObject())->Calls) {
      if (call.Text.rfind("Set", 0) == 0) writes.push_back(call.Text);
    }
    return writes;
  }

  // Gives every unit other values, through the model, so that a load has
  // something to put back.
  void ChangeEverything() {
    Controller->SetSelectedDevice(0);
    Temperature->SetValue(-7.5);
    Levels->SetVectorElement(1, 99);
    Channels->SetStringInStruct("Xy", 0, 1, 0);
    for (int i = 0; i < 2; ++i) {
      Power->SetSelectedDevice(i);
      Outputs->SetMatrixElement(1, 1, 0);
    }
    Bus().ClearLog();
  }

  TLinearTransformation Tenths{"Decimi"};
  TMsDevice* Controller = nullptr;
  TMsBaseData* Temperature = nullptr;
  TMsBaseData* Levels = nullptr;
  TMsBaseData* Channels = nullptr;
  TMsBaseData* Reserved = nullptr;
  TMsDevice* Power = nullptr;
  TMsBaseData* Outputs = nullptr;
};

// The text of a fixture file beside the tests.
inline QByteArray FixtureText(const QString& name) {
  QFile file(QStringLiteral(DOCUMENT_FIXTURES) + "/" + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

}  // namespace reefdesk::test
