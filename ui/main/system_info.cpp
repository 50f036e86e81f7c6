/*
 * Collects the rows of the system information list and packs such rows into a mailto URL.
 * SystemInfoRows visits the unit kinds in a fixed order and matches each unit to its definition
 * entries by bus address; the entries decide the name and how many rows there are. Master units
 * need no definition, while a unit of another kind without a matching entry gives no row.
 */
#include "system_info.h"

#include <QUrlQuery>

#include "caption_texts.h"
#include "hydro_data_module.h"

namespace reefdesk {

namespace {

constexpr int kAddressField = 1;
constexpr int kProbeField = 2;

// Version 2 and 5, revision 1 and address 17 give the cells name, "2.5", "1", "17".
QStringList Cells(const QString& name, const krymsbus::TDeviceProperties& unit) {
  return {
      name,
      QString::number(unit.VersionMajor) + QLatin1Char('.') + QString::number(unit.VersionMinor),
      QString::number(unit.HardwareRevision), QString::number(unit.Address)};
}

// Every instance of a device with its properties.
template <typename Visit>
void ForEachUnit(const TMsDevice& device, Visit visit) {
  // An instance without properties comes back as null and is passed over.
  for (int i = 0; i < device.GetDeviceCount(); ++i)
    if (const krymsbus::TDeviceProperties* unit = device.GetDeviceInstance(i)) visit(*unit);
}

// The entries of a definition table whose address field is address.
std::vector<int> EntriesAt(TMsBaseData& table, int address) {
  std::vector<int> entries;
  // A table that is not both defined and loaded counts as empty, which leaves its units out of the
  // list.
  if (!table.GetDefined() || !table.GetLoaded()) return entries;
  const TDefinitionTable definitions(table, kAddressField);
  for (int entry = 0; entry < definitions.Entries(); ++entry)
    if (definitions.Address(entry) == address) entries.push_back(entry);
  return entries;
}

}  // namespace

std::vector<QStringList> SystemInfoRows(THydroDataModule& m) {
  std::vector<QStringList> rows;
  if (!m.IsConnected()) return rows;
  const TTranslator& translator = *m.Translator;
  ForEachUnit(*m.Master,
              [&](const auto& unit) { rows.push_back(Cells(UiText(translator, 373), unit)); });
  ForEachUnit(*m.Ciabatta, [&](const auto& unit) {
    const int entries = TDefinitionTable(*m.DefinizioneCiabatte, kAddressField).Entries();
    // Power units are matched through GetPowerUnitField instead of EntriesAt, and the search stops
    // at the first match, so a unit gives at most one row.
    for (int k = 0; k < entries; ++k) {
      if (static_cast<int>(m.GetPowerUnitField(k, false)) != unit.Address) continue;
      rows.push_back(Cells(m.FormatPowerUnitName(m.GetDeviceName(unit.Address, 0), k), unit));
      break;
    }
  });
  ForEachUnit(*m.Sensore, [&](const auto& unit) {
    // Three entries at one address give three rows with the same version, revision and address;
    // the entry and its probe number go into the name.
    for (int k : EntriesAt(*m.DefinizioneSensori, unit.Address)) {
      const int probe =
          TDefinitionTable(*m.DefinizioneSensori, kAddressField).Field(k, kProbeField);
      rows.push_back(Cells(m.FormatSensorName(m.GetDeviceName(unit.Address, probe), k), unit));
    }
  });
  ForEachUnit(*m.ModuloEthernet, [&](const auto& unit) {
    // The entries only decide whether the unit is listed: several at its address still give one
    // row.
    if (!EntriesAt(*m.DefinizioneModuloEthernet, unit.Address).empty())
      rows.push_back(Cells(UiText(translator, 510), unit));
  });
  // For the kinds that differ only in device, table and name formatter; format is a pointer to a
  // member function of the data module. Each matching entry adds a row.
  const auto named = [&](const TMsDevice& device, TMsBaseData& table, auto format) {
    ForEachUnit(device, [&](const auto& unit) {
      for (int k : EntriesAt(table, unit.Address))
        rows.push_back(Cells((m.*format)(m.GetDeviceName(unit.Address, 0), k), unit));
    });
  };
  named(*m.Pompa, *m.DefinizionePompe, &THydroDataModule::FormatPumpUnitName);
  named(*m.DimmerPompe, *m.DefinizioneDimmerPompe, &THydroDataModule::FormatDimmerPumpName);
  named(*m.DimmerLuce, *m.DefinizioneDimmerLuce, &THydroDataModule::FormatDimmerLightName);
  ForEachUnit(*m.ModuloSMS, [&](const auto& unit) {
    if (!EntriesAt(*m.DefinizioneModuloSMS, unit.Address).empty())
      rows.push_back(Cells(UiText(translator, 595), unit));
  });
  return rows;
}

QUrl SystemInfoMail(const QString& address, const QStringList& header,
                    const std::vector<QStringList>& rows) {
  const QString separator = QStringLiteral("\t|\t");
  // The first column's title is supplied here because header starts at column 1.
  QString body = QStringLiteral("Device") + separator + header.join(separator) + QLatin1Char('\n');
  for (const QStringList& row : rows) body += row.join(separator) + QLatin1Char('\n');
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QStringLiteral("System information "));
  query.addQueryItem(QStringLiteral("body"), body);
  QUrl url(QStringLiteral("mailto:") + address);
  url.setQuery(query);
  return url;
}

}  // namespace reefdesk
