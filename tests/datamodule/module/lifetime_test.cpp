// Making and releasing the data module without a bus: its settings, the
// components with the values of the form, the dictionary's objects and the
// start values of its state.
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <set>

#include "data_module_fixture.h"

namespace reefdesk::test {
namespace {

using namespace dictionary;

using Lifetime = DataModuleTest;

// Follows the data module from construction to release with no bus connected. Each test calls
// Make, which runs the constructor under a temporary settings folder, and then inspects the public
// state; releasing the module is itself a step, since that is when settings reach the file and the
// global pointer is cleared. Expected values are partly literals and partly the dictionary tables,
// whose row order must match the numeric order of the ids used to look objects up. Changes to a
// table therefore show up here only where a literal pins the value.
TEST_F(Lifetime, SettingsAreReadAtStartAndWrittenAtTheEnd) {
  {
    // The inner block matters: QSettings writes its pending changes when it is destroyed, so the
    // file is complete before the module's constructor reads it.
    QSettings stored(IniPath(), QSettings::IniFormat);
    stored.setValue("Port", 3);
    stored.setValue("ProxyName", "gateway.lan");
  }
  THydroDataModule& module = Make();
  EXPECT_EQ(module.KryRegistryData->GetIntData("Port"), 3);
  EXPECT_EQ(module.KryRegistryData->GetStringData("ProxyName"), "gateway.lan");
  // Keys missing from the file fall back to the defaults in the component's own lists, here 80
  // and, below, 1.
  EXPECT_EQ(module.KryRegistryData->GetIntData("ProxyPort"), 80);
  EXPECT_EQ(module.KryRegistryData->GetIntData("AutoDetectPort"), 1);
  module.KryRegistryData->SetIntData("Language", 2);
  // A changed setting stays in memory while the module lives, so the file must not know the key
  // yet.
  EXPECT_FALSE(QSettings(IniPath(), QSettings::IniFormat).contains("Language"));

  // Release comes before the file is opened for checking, because the module's destruction does
  // the writing.
  Module.reset();
  const QSettings stored(IniPath(), QSettings::IniFormat);
  EXPECT_EQ(stored.value("Language").toInt(), 2);
  EXPECT_EQ(stored.value("Port").toInt(), 3);
  // Settings that were neither stored nor changed are written too, with their defaults.
  EXPECT_EQ(stored.value("UseProxy").toInt(), 0);
  EXPECT_EQ(stored.value("ProxyName").toString(), "gateway.lan");
  EXPECT_EQ(stored.value("BackGround").toString(), "");
}

// The constructor registers the module in the global pointer and refuses to run while another
// instance is registered. A refused second construction must leave the pointer on the first
// module, and only releasing that one sets it back to null.
TEST_F(Lifetime, OneInstanceReachedThroughTheGlobal) {
  EXPECT_EQ(HydroDataModule, nullptr);
  THydroDataModule& module = Make();
  EXPECT_EQ(HydroDataModule, &module);
  TRecordingUi otherUi;
  EXPECT_THROW(THydroDataModule second(otherUi), std::logic_error);
  EXPECT_EQ(HydroDataModule, &module);
  Module.reset();
  EXPECT_EQ(HydroDataModule, nullptr);
}

// These literals are the values a fresh module starts with, before a connection or a user changes
// them. They are written out by hand, so changing a default means changing it here as well.
TEST_F(Lifetime, ComponentsCarryTheValuesOfTheForm) {
  THydroDataModule& module = Make();
  const TKryMsConnection& connection = *module.KryMsConnection;
  EXPECT_TRUE(connection.AutoLoadLibrary);
  EXPECT_EQ(connection.GetDllName(), "libKryMsBus.so");
  EXPECT_EQ(connection.GetBaudRate(), 9600);
  EXPECT_EQ(connection.GetBootBaudRate(), 9600);
  EXPECT_EQ(connection.GetPort(), 1);
  EXPECT_EQ(connection.GetAnswerTimeout(), 500);
  EXPECT_EQ(connection.GetAnswerEnumerationTimeout(), 35);
  EXPECT_EQ(connection.GetConnectionTimeout(), 40000);
  EXPECT_EQ(connection.GetMaxAddress(), 238);
  EXPECT_TRUE(connection.GetEcho());
  EXPECT_EQ(connection.GetBootTime(), 500);
  EXPECT_EQ(connection.GetMaxPort(), 20);
  EXPECT_TRUE(connection.AutoInsertEchoOnBoot);
  EXPECT_FALSE(connection.IsLoaded());  // loaded by the first connect

  EXPECT_EQ(module.Translator->DllName(), "Languages.dll");
  EXPECT_TRUE(module.Translator->IsLibraryLoaded());  // built beside the program
  EXPECT_EQ(module.KryRegistryData->KeyName(), "Software\\SolVanta\\Reefdesk");
  EXPECT_EQ(module.KryRegistryData->SettingsFilePath(), IniPath());
  // Each entry is name=default, and the order of the entries is compared too.
  EXPECT_EQ(module.KryRegistryData->StringDataList(),
            (QStringList{"ProxyName=proxy.invalid", "BackGround=", "DefaultWebPassword=",
                         "TimeServerName=", "OfferedTimeServerName="}));
  EXPECT_EQ(module.KryRegistryData->IntegerDataList(),
            (QStringList{"Port=0", "Language=0", "UseProxy=0", "Passive=0", "ProxyPort=80",
                         "AutoDetectPort=1"}));
  EXPECT_FALSE(module.TimerRefresh->isActive());
  // The interval is set although the timer is stopped; it is a start value that a later refresh
  // mode can replace.
  EXPECT_EQ(module.TimerRefresh->interval(), 400);
  EXPECT_EQ(module.KryDataList->GetConnection(), module.KryMsConnection.get());
  // Construction already loads the language library, so an empty message list also shows that this
  // load raised no complaint.
  EXPECT_TRUE(Ui.Messages.empty());
}

// A language library that cannot be used leaves every text empty: the data
// module tells the user why, once per failed load.
TEST_F(Lifetime, AnUnusableLanguageLibraryIsShownToTheUser) {
  THydroDataModule& module = Make();
  // The first load must have worked without a message; otherwise the single message counted below
  // could not be put down to the new library name.
  ASSERT_TRUE(module.Translator->IsLibraryLoaded());
  EXPECT_TRUE(Ui.Messages.empty());
  // Setting the name tries the new library at once, with no separate load call, and the message
  // shown has to contain the text of LoadFailure.
  module.Translator->SetDllName("no-such-library.dll");
  ASSERT_FALSE(module.Translator->IsLibraryLoaded());
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_NE(Ui.Messages.front().find(module.Translator->LoadFailure().toStdString()),
            std::string::npos)
      << Ui.Messages.front();
}

// Every property of every row, read back from the objects the data module made.
TEST_F(Lifetime, DevicesAndItemsAreTheDictionarysRows) {
  THydroDataModule& module = Make();
  // The counts are asserted, not just expected, because the loops index the module's lists by the
  // table's row numbers.
  ASSERT_EQ(module.KryDataList->GetDeviceCount(), static_cast<int>(kDeviceCount));
  for (std::size_t d = 0; d < kDeviceCount; ++d) {
    const DeviceEntry& entry = kDevices[d];
    const TMsDevice* device = module.KryDataList->GetDevice(static_cast<int>(d));
    SCOPED_TRACE(std::string(entry.Name));
    // The list position and the DeviceId must lead to the same object. A device inserted in only
    // one of the two orders breaks this comparison.
    EXPECT_EQ(device, module.Device(static_cast<DeviceId>(d)));
    EXPECT_EQ(device->Name(), entry.Name);
    EXPECT_EQ(device->GetModel(), entry.Model);
    EXPECT_EQ(device->GetGroup(), -1);
    EXPECT_TRUE(device->GetAllowDataIncongrousWrite());
    EXPECT_TRUE(device->StoreUserValue);
    const auto items = itemsOf(static_cast<DeviceId>(d));
    ASSERT_EQ(device->GetDataCount(), static_cast<int>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
      const ItemEntry& row = items[i];
      TMsBaseData* item = device->GetData(static_cast<int>(i));
      SCOPED_TRACE(std::string(row.Name));
      // The same holds for items: the position within the device and the id derived from the row
      // must reach one object.
      EXPECT_EQ(item, module.Item(idOf(row)));
      EXPECT_EQ(item->Name(), row.Name);
      EXPECT_EQ(item->GetSerialCode(), row.SerialCode);
      EXPECT_EQ(item->GetDataSize(), row.DataSize);
      EXPECT_EQ(item->GetAutoDetectData(), row.AutoDetectData);
      EXPECT_EQ(item->GetDimX(), row.DimX);
      EXPECT_EQ(item->GetDimY(), row.DimY);
      EXPECT_EQ(item->DataSigned, row.DataSigned);
      EXPECT_EQ(item->SingleElementAccess, row.SingleElementAccess);
      EXPECT_EQ(item->GetBlockElementAccess(), row.BlockElementAccess);
      EXPECT_EQ(item->ReadOnly, row.ReadOnly);
      EXPECT_EQ(item->Volatile, row.Volatile);
      EXPECT_EQ(item->CanSaveToFile, row.CanSaveToFile);
      EXPECT_EQ(item->CanLoadFromFile, row.CanLoadFromFile);
      EXPECT_TRUE(item->AllowIncongrousWrite);
      // Items start without a transformation of their own. Those in the dictionary belong to
      // single fields of a record and are checked in the loop below.
      EXPECT_EQ(item->GetTransformation(), nullptr);
      EXPECT_EQ(item->GetStructure(), row.Structure());
      // An item without a structure has a null pointer here and counts as having 0 fields, which
      // matches a row with an empty field list.
      const int fields = item->GetStructureData() ? item->GetStructureData()->Count() : 0;
      ASSERT_EQ(fields, static_cast<int>(row.StructureData.size()));
      for (int f = 0; f < fields; ++f) {
        const FieldEntry& fieldRow = row.StructureData[static_cast<std::size_t>(f)];
        const TStructureItem& field = *item->GetStructureData()->GetItem(f);
        EXPECT_EQ(field.GetItemName(), fieldRow.ItemName);
        EXPECT_EQ(static_cast<int>(field.GetDataType()), static_cast<int>(fieldRow.DataType));
        EXPECT_EQ(field.DataSigned, fieldRow.DataSigned);
        EXPECT_EQ(field.GetArrayElements(), fieldRow.ArrayElements);
        // A field whose row names no transformation must hold null, not the identity
        // transformation.
        EXPECT_EQ(field.GetTransformation(), fieldRow.Transformation
                                                 ? module.Transformation(*fieldRow.Transformation)
                                                 : nullptr);
      }
    }
  }
}

// Checks the named members against literals, which the comparison with the tables cannot replace:
// an object built from a wrong row would still agree with that row.
TEST_F(Lifetime, NamedMembersAndRecordLayouts) {
  THydroDataModule& module = Make();
  EXPECT_EQ(module.Agenda->GetSerialCode(), 1);
  EXPECT_EQ(module.Agenda->GetDevice(), module.Master);
  EXPECT_EQ(module.Agenda->GetStructureData()->GetItem(0)->GetTransformation(),
            module.TransformationData);
  EXPECT_EQ(module.PeriodicMailData->GetStructureData()->GetItem(0)->GetTransformation(),
            module.TransformationData);
  EXPECT_EQ(module.SMTPPort->GetDevice(), module.ModuloEthernet);
  // A device may have no items at all, so code that walks the items must cope with a count of 0.
  EXPECT_EQ(module.BootLoaders->GetDataCount(), 0);
  // The record's fields decide its length, whatever the form once said.
  EXPECT_EQ(module.NomiDispositivi->GetDataSize(), 24);
  const TMsStructure& pumps = *module.ProgrammiDimmerPompe->GetStructureData();
  EXPECT_EQ(module.ProgrammiDimmerPompe->GetDataSize(), 44);
  // Fields are packed without alignment: those at offsets 3 and 5 take two bytes each although the
  // offsets are odd. The sixth ends at 8, SegmentEnd covers 8 to 31 and Percentage 32 to 43, which
  // gives the 44 bytes of the record.
  const int firstSix[] = {0, 1, 2, 3, 5, 7};
  for (int f = 0; f < 6; ++f) EXPECT_EQ(pumps.GetItem(f)->GetItemOffset(), firstSix[f]);
  EXPECT_EQ(pumps.GetItem(6)->GetItemName(), "SegmentEnd");
  EXPECT_EQ(pumps.GetItem(6)->GetItemOffset(), 8);
  EXPECT_EQ(pumps.GetItem(6)->GetSize(), 24);
  EXPECT_EQ(pumps.GetItem(7)->GetItemName(), "Percentage");
  EXPECT_EQ(pumps.GetItem(7)->GetItemOffset(), 32);
  EXPECT_EQ(pumps.GetItem(7)->GetSize(), 12);
}

TEST_F(Lifetime, TransformationsOfTheDictionary) {
  THydroDataModule& module = Make();
  for (std::size_t t = 0; t < std::size(kTransformations); ++t) {
    const TransformationEntry& entry = kTransformations[t];
    // The table index is cast to the id, so the enumeration and kTransformations must keep the
    // same order.
    TBaseTransformation* made = module.Transformation(static_cast<TransformationId>(t));
    SCOPED_TRACE(std::string(entry.Name));
    EXPECT_EQ(made->Name(), entry.Name);
    EXPECT_TRUE(made->Enabled);
    if (entry.Kind == TransformationKind::Linear) {
      auto* linear = dynamic_cast<TLinearTransformation*>(made);
      ASSERT_NE(linear, nullptr);
      EXPECT_EQ(linear->CoeffA, entry.CoeffA);
      EXPECT_EQ(linear->CoeffB, entry.CoeffB);
      EXPECT_EQ(linear->CoeffC, entry.CoeffC);
      EXPECT_EQ(linear->CoeffD, entry.CoeffD);
    } else {
      auto* custom = dynamic_cast<TCustomTransformation*>(made);
      ASSERT_NE(custom, nullptr);
      // Custom transformations carry no coefficients to compare; what counts is that both
      // directions have a handler bound.
      EXPECT_TRUE(custom->OnConvertToUser);
      EXPECT_TRUE(custom->OnConvertToEcu);
    }
  }
  // The loop compares the objects with the table they mirror, so this literal is what notices a
  // changed table entry.
  EXPECT_EQ(module.TransformationGravity->CoeffD, 161894250);
}

// Most selections start at -1, meaning nothing is selected, but not all of them do, so a test of
// "less than 0" does not fit every field.
TEST_F(Lifetime, StartValuesOfTheRunTimeState) {
  THydroDataModule& module = Make();
  // Which device classes the unit kinds accept.
  EXPECT_EQ(module.Master->GetClient(), -1);
  EXPECT_EQ(module.BootLoaders->GetClient(), -1);
  EXPECT_EQ(module.DimmerLuce->GetClient(), -1);
  for (TMsDevice* unitKind : {module.Ciabatta, module.Sensore, module.Pompa, module.ModuloSMS,
                              module.ModuloEthernet, module.DimmerPompe})
    EXPECT_EQ(unitKind->GetClient(), 0) << unitKind->Name();
  ASSERT_NE(module.FExtMemoryHandler, nullptr);
  EXPECT_EQ(module.FExtMemoryHandler->Name(), "ExtMemoryHandler");
  EXPECT_EQ(module.FExtMemoryHandler->GetLastError(), emeNone);
  // Unlike the address below, this index does not start at -1. Disconnecting resets the address
  // but keeps the index, so the index alone does not tell whether a power unit is selected.
  EXPECT_EQ(module.FPowerUnitIndex, 63);
  EXPECT_EQ(module.FPowerUnitAddress, -1);
  EXPECT_EQ(module.FPowerUnitAddressField, 1);
  EXPECT_EQ(module.FPowerUnitOutputsField, 0);
  EXPECT_EQ(module.FSensorKind, 255);
  EXPECT_EQ(module.FSensorIndex, -1);
  // The start value is the identity and not null, so there is a transformation to call before a
  // sensor has been chosen.
  EXPECT_EQ(module.FSensorTransformation, module.TransformationIdentity);
  EXPECT_EQ(module.FDimmerPump, -1);
  EXPECT_EQ(module.FCurvePoint, -1);
  EXPECT_EQ(module.FSavedSelection, (std::array<int, 9>{-1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(module.FResyncPeriod, 20000u);
  EXPECT_EQ(module.FRefreshMode, 0);
  EXPECT_FALSE(module.FDisconnectPending);
  ASSERT_NE(module.FControllerLanguages, nullptr);
  EXPECT_TRUE(module.FControllerLanguages->isEmpty());
  // Serial day 36526 is 1 January 2000, the day that raw 0 of TransformationData stands for. The
  // controller's base may equal the PC's but must not lie after it.
  EXPECT_GT(module.FControllerClockBase, 36526);  // after 2000
  EXPECT_LE(module.FControllerClockBase, module.FPcClockBase);
  // An empty library and null language names are also the state UnloadUpdateLibrary goes back to.
  EXPECT_FALSE(module.FUpdateLibrary.has_value());
  EXPECT_EQ(module.FUpdateLanguageNames, nullptr);
  EXPECT_FALSE(module.IsConnected());
}

// The handlers that later work on the connection, the files and the loading
// dialogs will provide; until then their events stay empty.
TEST_F(Lifetime, HandlersNotProvidedYetAreListed) {
  THydroDataModule& module = Make();
  // The two iterators form a valid range only if both calls refer to the same container, so
  // UnboundEventHandlers must not return a fresh copy each time.
  const std::set<std::string> unbound(module.UnboundEventHandlers().begin(),
                                      module.UnboundEventHandlers().end());
  // A set drops duplicates, so equal sizes mean that no handler name is listed twice.
  EXPECT_EQ(unbound.size(), module.UnboundEventHandlers().size());
  for (const char* bound : {"TransformationRedoxConvertToUser", "TransformationPsuConvertToEcu",
                            "TransformationDensitySemiOldConvertToUser"})
    EXPECT_FALSE(unbound.contains(bound)) << bound;
  // This list is kept by hand: whoever binds another item handler has to add its name, or the
  // comparison below fails.
  const std::set<std::string> boundItemHandlers{
      "DefinizioneCiabatteCustomUploadData",
      "DefinizioneCiabatteCustomDownloadData",
      "ProgrammiPompeCustomDownloadData",
      "ProgrammiUsciteCustomDownloadData",
      "RelazioniProgrammiComplessiCustomUploadData",
      "RelazioniProgrammiComplessiCustomDownloadData",
      "TempoValiditaXYCustomDownloadData",
      "TempoProgrammiComplessiMissingFileData",
      "RelazioniProgrammiComplessiMissingFileData",
      "UsciteProgrammiComplessiMissingFileData",
      "PompeProgrammiComplessiMissingFileData",
      "UsciteManualeLoadChangedDataProperties",
      "RelazioniProgrammiComplessiLoadChangedDataProperties"};
  // The expected names are the handlers in kItemEvents minus the bound ones. Being a set, it holds
  // a handler shared by several items once, as the module's list must.
  std::set<std::string> named;
  for (const ItemEventBinding& b : kItemEvents) {
    if (!boundItemHandlers.contains(std::string(b.Handler))) named.emplace(b.Handler);
  }
  // Equality works both ways: a name from outside the item events, such as a device's, fails as
  // surely as a missing one.
  EXPECT_EQ(unbound, named) << "every device event has its handler";
  // The list only reports names, so the events themselves are checked here for a callable target.
  EXPECT_TRUE(module.KryDataList->OnWarningLoadFromFile);
  EXPECT_TRUE(module.Ciabatta->OnReadDeviceDataError);
  EXPECT_TRUE(module.Sensore->OnCheckDeviceComposition);
  EXPECT_TRUE(module.ModuloSMS->BeforeReadDeviceData);
  EXPECT_TRUE(module.Master->OnReadCustomDeviceData);
  EXPECT_TRUE(module.DefinizioneCiabatte->OnCustomUploadData);
  EXPECT_TRUE(module.DefinizioneCiabatte->OnCustomDownloadData);
  EXPECT_TRUE(module.ProgrammiPompe->OnCustomDownloadData);
  EXPECT_TRUE(module.ProgrammiUscite->OnCustomDownloadData);
  EXPECT_TRUE(module.RelazioniProgrammiComplessi->OnLoadChangedDataProperties);
  EXPECT_TRUE(module.UsciteManuale->OnLoadChangedDataProperties);
  EXPECT_TRUE(module.PompeProgrammiComplessi->OnMissingFileData);
  // The data list's errors end the connection.
  EXPECT_TRUE(module.KryDataList->OnError);
  EXPECT_FALSE(unbound.contains("KryDataListError"));
}

// The state is filled by hand instead of through a real update, which keeps the test to what
// unloading clears: the library, its path, both counts and the language names.
TEST_F(Lifetime, UnloadingTheUpdateLibraryForgetsItsState) {
  THydroDataModule& module = Make();
  // The language library beside the program serves as the update library, since any file that
  // opens as a resource library will do.
  auto opened = peresources::ResourceLibrary::openAsData(
      (QCoreApplication::applicationDirPath() + "/Languages.dll").toStdString());
  ASSERT_TRUE(opened.library.has_value());
  module.FUpdateLibrary = std::move(opened.library);
  module.FUpdateLibraryPath = "update.dll";
  module.FUpdateLanguageCount = 7;
  module.FUpdateFirmwareCount = 2;
  module.FUpdateLanguageNames = std::make_unique<QStringList>(QStringList{"English"});
  module.UnloadUpdateLibrary();
  EXPECT_FALSE(module.FUpdateLibrary.has_value());
  EXPECT_TRUE(module.FUpdateLibraryPath.isEmpty());
  EXPECT_EQ(module.FUpdateLanguageCount, 0);
  EXPECT_EQ(module.FUpdateFirmwareCount, 0);
  EXPECT_EQ(module.FUpdateLanguageNames, nullptr);
  module.UnloadUpdateLibrary();  // nothing loaded: nothing happens
  EXPECT_FALSE(module.FUpdateLibrary.has_value());
}

}  // namespace
}  // namespace reefdesk::test
