// Reads the input as an ini file, then lets a number, a vector and a matrix
// take their values from it, one key per element and as one text, without a
// library: every value lands in the cache.
#include <cstddef>
#include <cstdint>
#include <string>

#include "legacy/kry_ini_file.h"
#include "legacy/kry_matrix.h"
#include "legacy/kry_number.h"
#include "legacy/kry_vector.h"

namespace {

void Restore(reefdesk::TKrySerialData& datum, reefdesk::TKryIniFile ini) {
  datum.FileSection = "Data";
  datum.FileKeyName = "K";
  for (const bool userValue : {true, false}) {
    datum.StoreUserValue = userValue;
    datum.RestoreFromIni(ini);
  }
  datum.ReadFromIni(ini);
  datum.WriteToIni(ini);
  datum.ReadFromIni(ini);
  ini.ToText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const reefdesk::TKryIniFile ini =
      reefdesk::TKryIniFile::FromText(std::string(reinterpret_cast<const char*>(data), size));
  reefdesk::TKryNumber number;
  number.SetRowIndex(1);
  reefdesk::TKryVector vector;
  vector.SetArrayDimension(4);
  reefdesk::TKryMatrix matrix;
  matrix.SetRowCount(3);
  matrix.SetColCount(2);
  matrix.SetDataMask(0x0F);
  Restore(number, ini);
  Restore(vector, ini);
  Restore(matrix, ini);
  return 0;
}
