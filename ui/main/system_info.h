// What the system information window lists: one row per unit of the
// connected system (one per probe for a sensor unit) with its name, firmware
// version, hardware revision and bus address, in the order of the unit
// kinds; and the mail that hands the list to the maker's service.
#pragma once

#include <QStringList>
#include <QUrl>
#include <vector>

namespace reefdesk {

class THydroDataModule;

// Columns 0 to 3 of each row, the header row not included; none while no
// system is connected.
std::vector<QStringList> SystemInfoRows(THydroDataModule& module);

// The mail to address: header is the texts of columns 1 to 3, rows the
// grid's further rows. Subject and body are query items, percent-encoded, so
// that no cell text can add to the address or the other fields.
QUrl SystemInfoMail(const QString& address, const QStringList& header,
                    const std::vector<QStringList>& rows);

}  // namespace reefdesk
