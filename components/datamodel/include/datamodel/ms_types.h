// The small value types the data model shares with its callers.
#pragma once

#include <cstdint>

namespace reefdesk {

// Width and kind of one repetition of a structure field.
enum TMSDataType : std::uint8_t {
  dtOneByte = 0,
  dtTwoBytes = 1,
  dtThreeBytes = 2,
  dtFourBytes = 3,
  dtString = 4,  // one character per repetition
};

// Bytes of one repetition of a field of the given type.
int ByteWidthOf(TMSDataType type);

// The first code of every error the data model reports.
enum TMsComponentErrorCode : int {
  mceReadFailed = 0,
  mceNoConnectionForRead = 1,
  mceNoDevice = 2,
  mceNoMemory = 3,
  mceWrongAccess = 4,
  mceTransformation = 5,
  mceUnused6 = 6,
  mceDescriptorFailed = 7,
  mceWriteFailed = 8,
  mceDescriptionMismatch = 9,
  mceFieldOutOfRange = 10,
  mceIndexOutOfRange = 11,
  mceNoInstancesInFile = 12,
  mceFileNotFound = 13,
  mceFileContent = 14,
  mceNotLoaded = 15,
  mceNotDefined = 16,
  mceNoInstance = 17,
  mceAddressNotFound = 18,
  mceNoConnection = 19,
};

// The var AbortMode of the error event: the value a read loop preset means
// "go on"; 0 ends the whole read; any other value ends the current level.
using TAbortMode = int;

// The Operation of the refresh event.
enum TRefreshOperation : int {
  roDeviceReadStart = 0,    // Param1 bytes of all blocks, Param2 instance count
  roDeviceReadEnd = 1,      // 0, 0
  roInstanceReadStart = 2,  // Param1 bytes of the instance's blocks, Param2 instance
  roInstanceReadEnd = 3,    // 0, instance
  roDataRead = 4,           // Param1 bytes requested, 0
};

// The var operation of the transfer and file events.
enum TLoadOperation : int {
  loFail = 0,      // nothing is done; counts as failure
  loDone = 1,      // the handler did the work; counts as success
  loStandard = 2,  // the standard processing
};

// The var operation of the device's file-mismatch event.
enum TEventOperation : int {
  eoAbortLoad = 0,
  eoAcceptAsTheyAre = 1,
  eoLoadChosenPairs = 2,
  eoDropChosenPairsAndAsk = 3,
};

}  // namespace reefdesk
