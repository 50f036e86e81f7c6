// The data module reaches every device, item and transformation through a
// member of the same name, expanded from the dictionary's list. Expanding them
// here into one class shows that the names are distinct members and that each
// member finds its own row.

#include "data_dictionary.h"

#include <gtest/gtest.h>

namespace {

using namespace reefdesk::dictionary;

struct NamedMembers {
#define DICTIONARY_DEVICE(name, model, client) \
  const DeviceEntry* name = &deviceEntry(DeviceId::name);
#define DICTIONARY_ITEM(device, name, serialCode, dataSize, shape, flags) \
  const ItemEntry* name = &itemEntry(ItemId::name);
#define DICTIONARY_LINEAR_TRANSFORMATION(name, a, b, c, d) \
  const TransformationEntry* name = &transformationEntry(TransformationId::name);
#define DICTIONARY_CUSTOM_TRANSFORMATION(name, toEcu, toUser) \
  const TransformationEntry* name = &transformationEntry(TransformationId::name);
#include "data_dictionary.def"
};

TEST(NamedMembers, EachMemberIsItsOwnRow) {
  const NamedMembers module;
  EXPECT_EQ(module.Agenda->Name, "Agenda");
  EXPECT_EQ(module.Agenda->SerialCode, 1);
  EXPECT_EQ(module.UsciteDimmerLuceONOFF->SerialCode, 67);
  EXPECT_EQ(module.Flags->Device, DeviceId::ModuloEthernet);
  EXPECT_EQ(module.DescrizioneErroreDimmerPompe->DataSize, 20);
  EXPECT_EQ(module.DimmerPompe->Model, 263);
  EXPECT_EQ(module.BootLoaders->Model, 0);
  EXPECT_EQ(module.TransformationGravity->CoeffD, 161894250);
  EXPECT_EQ(module.TransformationRedox->Kind, TransformationKind::Custom);
}

}  // namespace
