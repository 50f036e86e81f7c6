// Reads any bytes as a configuration file of a small connected system:
// decipher, inflate under the cap, check the composition, and load the
// document into the units of the in-process fake bus. Bytes that cannot
// begin a container are taken as the document's text itself, so that
// mutations reach the document reader without passing through the cipher.

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "components/configfile/configuration_chain.h"
#include "connection/kry_ms_connection.h"
#include "datamodel/data_item.h"
#include "datamodel/data_list.h"
#include "datamodel/device.h"
#include "datamodel/transformations.h"
#include "fake_bus.h"
#include "in_process_bus_loader.h"
#include "tests/components/datamodel/item_maker.h"

namespace {

using namespace reefdesk;
using reefdesk::test::MakeItem;
using reefdesk::test::TFakeBus;
using reefdesk::test::TFakeItem;
using reefdesk::test::TInProcessBusLoader;

// A controller with a converted value, a vector and a vector of records, and
// two power units with a matrix, every item on its unit.
struct TSystem {
  TSystem() {
    List.SetConnection(&Connection);
    List.OnError = [](TComponent&, TMsComponentErrorCode, int, TAbortMode&) {};
    Connection.LoadDll();
    Bus = static_cast<TFakeBus*>(Connection.MsBusComObject());
    TFakeBus& bus = *Bus;
    auto& controller = bus.AddUnit(1, 10);
    controller.Items[5] = TFakeItem::Single(2);
    controller.Items[7] = TFakeItem::Vector(3, 1);
    controller.Items[9] = TFakeItem::Vector(2, 6);
    controller.Items[9].Structured = true;
    for (int address : {2, 3}) bus.AddUnit(address, 20).Items[3] = TFakeItem::Matrix(2, 2, 1);

    Tenths.CoeffA = 0.1;
    auto* controllerDevice = new TMsDevice("Controller", &List);
    controllerDevice->SetModel(10);
    MakeItem(controllerDevice, "Temperatura", 5, 2, 1, 1)->SetTransformation(&Tenths);
    MakeItem(controllerDevice, "Livelli", 7, 1, 3, 1)->AllowIncongrousWrite = true;
    TMsBaseData* channels = MakeItem(controllerDevice, "Canali", 9, 1, 2, 1);
    channels->SetStructure(true);
    TStructureItem* name = channels->GetStructureData()->Add();
    name->SetDataType(dtString);
    name->SetArrayElements(4);
    channels->GetStructureData()->Add()->SetDataType(dtTwoBytes);
    auto* power = new TMsDevice("Power", &List);
    power->SetModel(20);
    MakeItem(power, "Uscite", 3, 1, 2, 2)->SetTransformation(&Tenths);
    // Pairs what it is offered once, then takes the rest as it is.
    power->OnReadDeviceDataError = [this](TLoadingDeviceErrorList& entries, int,
                                          TEventOperation& operation) {
      if (PairingRounds++ > 0) {
        operation = eoAcceptAsTheyAre;
        return;
      }
      for (TLoadingDeviceError* entry : entries) entry->Target = 1002;
      operation = eoLoadChosenPairs;
    };
    Connection.ConnectToBus();
    for (int i = 0; i < List.GetDeviceCount(); ++i) {
      List.GetDevice(i)->Connect();
      List.GetDevice(i)->InitData();
    }
  }

  TKryMsConnection Connection{"KryMsConnection", std::make_unique<TInProcessBusLoader>()};
  TLinearTransformation Tenths{"Decimi"};
  TKryDataList List{"KryDataList"};
  TFakeBus* Bus = nullptr;
  int PairingRounds = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TSystem* system = new TSystem;
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer file;
  file.setData(bytes);
  file.open(QIODevice::ReadOnly);
  const bool container = size > 0 && (data[0] == 'E' || data[0] == 'e');
  ConfigurationText unpacked =
      container ? UnpackConfigurationText(&file)
                : ConfigurationText{ConfigurationStatus::Ok, KryCrypt::Result::Ok, bytes};
  if (unpacked.status != ConfigurationStatus::Ok) return 0;
  QBuffer text(&unpacked.text);
  text.open(QIODevice::ReadOnly);
  system->List.CheckSystemComposition(&text);
  text.seek(0);
  system->PairingRounds = 0;
  system->Bus->ClearLog();  // the log of requests would grow without end
  system->List.LoadFromStream(&text);
  for (int i = 0; i < system->List.GetDeviceCount(); ++i) {
    if (system->List.GetDevice(i)->GetLoadingFromFile()) __builtin_trap();
  }
  return 0;
}
