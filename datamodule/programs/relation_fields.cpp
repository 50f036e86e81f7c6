/*
 * Maps the ten numbered condition fields onto a row's raw record fields. Numbers 0-5 go straight
 * through; 6-8 each straddle two record fields, so reads join bytes of neighbours, and writes
 * replace just the named bytes and keep the rest. Row access runs through Read and Write, which
 * absorb the fields a short layout lacks.
 */
#include "relation_fields.h"

#include <cmath>

namespace reefdesk::programs {

namespace {

constexpr int kFirstRecordNumber = 0;
constexpr int kLastRecordNumber = 5;
constexpr int kCompareAndReference = 6;
constexpr int kReferenceAndHysteresis = 7;
constexpr int kHysteresisAndWait = 8;
// Record field 6 (rfRepeat) is numbered 9 here, because 6 already names the first byte pair.
constexpr int kRepeatNumber = 9;

int HighByte(int word) { return (word >> 8) & 0xFF; }
int LowByte(int word) { return word & 0xFF; }
int Word(int high, int low) { return (LowByte(high) << 8) | LowByte(low); }

// A 16-bit pattern as the signed reference field holds it.
int AsSigned16(int pattern) {
  // 0xFFFE becomes -2, so that Write compares it with the signed value the row returns.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(pattern));
}

int Read(TRelationRow& row, int field) { return field < row.Fields() ? row.Get(field) : 0; }

void Write(TRelationRow& row, int field, int value) {
  // An unchanged value is not set again, which spares the item a needless write.
  if (field >= row.Fields() || row.Get(field) == value) return;
  row.Set(field, value);
}

}  // namespace

double GetRelationField(TRelationRow& row, int number) {
  const int reference = Read(row, rfReference) & 0xFFFF;
  const int hysteresis = Read(row, rfHysteresis) & 0xFFFF;
  switch (number) {
    case kCompareAndReference:
      // With compare 0x12, reference 0x3456, hysteresis 0x789A and wait 0xBC, numbers 6, 7 and 8
      // read 0x1234, 0x5678 and 0x9ABC.
      return Word(Read(row, rfCompare), HighByte(reference));
    case kReferenceAndHysteresis:
      return Word(LowByte(reference), HighByte(hysteresis));
    case kHysteresisAndWait:
      return Word(LowByte(hysteresis), Read(row, rfWait));
    case kRepeatNumber:
      return Read(row, rfRepeat);
    default:
      break;
  }
  if (number < kFirstRecordNumber || number > kLastRecordNumber) return -1;
  return Read(row, number);
}

void SetRelationField(TRelationRow& row, int number, double value) {
  const int whole = static_cast<int>(std::trunc(value));
  const int word = whole & 0xFFFF;
  const int reference = Read(row, rfReference) & 0xFFFF;
  const int hysteresis = Read(row, rfHysteresis) & 0xFFFF;
  switch (number) {
    case kCompareAndReference:
      Write(row, rfCompare, HighByte(word));
      Write(row, rfReference, AsSigned16(Word(LowByte(word), LowByte(reference))));
      return;
    case kReferenceAndHysteresis:
      Write(row, rfReference, AsSigned16(Word(HighByte(reference), HighByte(word))));
      Write(row, rfHysteresis, Word(LowByte(word), LowByte(hysteresis)));
      return;
    case kHysteresisAndWait:
      Write(row, rfHysteresis, Word(HighByte(hysteresis), HighByte(word)));
      Write(row, rfWait, LowByte(word));
      return;
    case kRepeatNumber:
      Write(row, rfRepeat, word);
      return;
    default:
      break;
  }
  if (number < kFirstRecordNumber || number > kLastRecordNumber) return;
  Write(row, number, whole);
}

}  // namespace reefdesk::programs
