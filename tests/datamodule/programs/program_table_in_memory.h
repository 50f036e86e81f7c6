// Programme row tables in memory for the case tables: rows of fields, with
// every write counted.
#pragma once

#include <vector>

#include "complex_program_rows.h"

namespace reefdesk::test {

class TProgramRowsInMemory final : public programs::TProgramRowTable {
 public:
  explicit TProgramRowsInMemory(std::vector<std::vector<int>> rows) : Table(std::move(rows)) {}
  int Rows() override { return static_cast<int>(Table.size()); }
  int Fields() override { return Table.empty() ? 0 : static_cast<int>(Table.front().size()); }
  int Get(int row, int field) override { return Table.at(row).at(field); }
  void Set(int row, int field, int value) override {
    Table.at(row).at(field) = value;
    ++Writes;
  }

  // The first field of every row.
  std::vector<int> Owners() const {
    std::vector<int> owners;
    for (const auto& row : Table) owners.push_back(row.front());
    return owners;
  }

  std::vector<std::vector<int>> Table;
  int Writes = 0;
};

}  // namespace reefdesk::test
