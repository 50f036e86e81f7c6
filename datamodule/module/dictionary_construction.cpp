// The data list, its devices and data items and the transformations, made
// from the dictionary's table: one pass over each kind of row, one
// assignment per property.
#include "hydro_data_module.h"

namespace reefdesk {

namespace {

using namespace dictionary;

// MakeItem casts a field's type straight from one enumeration to the other, so a renumbering on
// either side has to stop the build instead of giving fields the wrong type.
static_assert(static_cast<int>(FieldDataType::dtOneByte) == dtOneByte &&
                  static_cast<int>(FieldDataType::dtTwoBytes) == dtTwoBytes &&
                  static_cast<int>(FieldDataType::dtThreeBytes) == dtThreeBytes &&
                  static_cast<int>(FieldDataType::dtFourBytes) == dtFourBytes &&
                  static_cast<int>(FieldDataType::dtString) == dtString,
              "the dictionary's field types are the data model's");

// Any kind other than Custom is built as linear. A custom one takes no coefficients from its row.
// The type made here must agree with the row's macro, since AssignNamedMembers casts back to it
// without a check.
std::unique_ptr<TBaseTransformation> MakeTransformation(const TransformationEntry& entry) {
  const std::string name(entry.Name);
  if (entry.Kind == TransformationKind::Custom) {
    auto custom = std::make_unique<TCustomTransformation>(name);
    custom->Enabled = entry.Enabled;
    return custom;
  }
  auto linear = std::make_unique<TLinearTransformation>(name);
  linear->Enabled = entry.Enabled;
  linear->CoeffA = entry.CoeffA;
  linear->CoeffB = entry.CoeffB;
  linear->CoeffC = entry.CoeffC;
  linear->CoeffD = entry.CoeffD;
  return linear;
}

TMsDevice* MakeDevice(const DeviceEntry& entry, TKryDataList& list) {
  auto* device = new TMsDevice(std::string(entry.Name), &list);
  device->SetModel(entry.Model);
  device->SetClient(entry.Client);
  device->SetGroup(entry.Group);
  device->SetAllowDataIncongrousWrite(entry.AllowDataIncongrousWrite);
  device->StoreUserValue = entry.StoreUserValue;
  return device;
}

// Needs the complete transformation list, because fields refer to its entries by index.
TMsBaseData* MakeItem(const ItemEntry& entry, TMsDevice& device,
                      const std::vector<std::unique_ptr<TBaseTransformation>>& transformations) {
  auto* item = new TMsBaseData(std::string(entry.Name), &device);
  item->SetSerialCode(entry.SerialCode);
  item->SetAutoDetectData(entry.AutoDetectData);
  item->SetDimX(entry.DimX);
  item->SetDimY(entry.DimY);
  item->DataSigned = entry.DataSigned;
  item->SingleElementAccess = entry.SingleElementAccess;
  item->SetBlockElementAccess(entry.BlockElementAccess);
  item->ReadOnly = entry.ReadOnly;
  item->Volatile = entry.Volatile;
  item->CanSaveToFile = entry.CanSaveToFile;
  item->CanLoadFromFile = entry.CanLoadFromFile;
  item->AllowIncongrousWrite = entry.AllowIncongrousWrite;
  item->SetStructure(entry.Structure());
  for (const FieldEntry& fieldEntry : entry.StructureData) {
    TStructureItem* field = item->GetStructureData()->Add();
    field->SetItemName(std::string(fieldEntry.ItemName));
    field->SetDataType(static_cast<TMSDataType>(fieldEntry.DataType));
    field->DataSigned = fieldEntry.DataSigned;
    field->SetArrayElements(fieldEntry.ArrayElements);
    // The field gets a plain pointer while the list keeps ownership, so the transformations must
    // stay alive as long as fields use them. The list may still grow, as that moves the owning
    // pointers and not the objects.
    if (fieldEntry.Transformation)
      field->SetTransformation(transformations[indexOf(*fieldEntry.Transformation)].get());
  }
  // A record's length is its DataSize: the fields above have set it.
  if (!entry.Structure()) item->SetDataSize(entry.DataSize);
  return item;
}

}  // namespace

// The order matters: items look up their device and their fields' transformations by index, so
// both lists must be filled first, and the named members can be assigned only once everything
// exists. Each row is appended in table order, so the tables must follow the order of their ids. A
// second call would append duplicates while the ids still led to the first set. The connection and
// the data list must already exist.
void THydroDataModule::CreateDictionaryComponents() {
  for (const TransformationEntry& entry : kTransformations)
    FTransformations.push_back(MakeTransformation(entry));
  KryDataList->SetConnection(KryMsConnection.get());
  for (const DeviceEntry& entry : kDevices) FDevices.push_back(MakeDevice(entry, *KryDataList));
  for (const ItemEntry& entry : kItems)
    FItems.push_back(MakeItem(entry, *FDevices[indexOf(entry.Device)], FTransformations));
  AssignNamedMembers();
  BindDictionaryEvents();
}

// Points each named member at its component by including the dictionary with macros that turn a
// row into an assignment. A device row named Master, for example, becomes Master =
// Device(DeviceId::Master). Only the name is used; the other parameters are there because the
// macros must accept the rows' full argument lists.
void THydroDataModule::AssignNamedMembers() {
#define DICTIONARY_DEVICE(name, model, client) name = Device(DeviceId::name);
#define DICTIONARY_ITEM(device, name, serialCode, dataSize, shape, flags) name = Item(ItemId::name);
// The cast is unchecked, so a row under this macro must have been built as linear by
// MakeTransformation; the custom macro below relies on the same agreement.
#define DICTIONARY_LINEAR_TRANSFORMATION(name, a, b, c, d) \
  name = static_cast<TLinearTransformation*>(Transformation(TransformationId::name));
#define DICTIONARY_CUSTOM_TRANSFORMATION(name, toEcu, toUser) \
  name = static_cast<TCustomTransformation*>(Transformation(TransformationId::name));
#include "data_dictionary.def"
}

}  // namespace reefdesk
