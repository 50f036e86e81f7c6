// Commands, data-object reads and writes, memory access and the services
// built on commands, all to the current device.
//
// The exchange with a device is not built yet: every request reports failure.
#include "protocol/bus_protocol.h"

namespace krymsbus {

bool TKryMSBusProtocol::SendCommand(unsigned char /*command*/, unsigned char* /*data*/, int* length,
                                    int /*capacity*/) noexcept {
  if (length != nullptr) *length = 0;
  return false;
}

int TKryMSBusProtocol::GetData(unsigned, unsigned char*, int, int) noexcept { return 0; }

int TKryMSBusProtocol::SetData(unsigned, const unsigned char*, unsigned, int) noexcept { return 0; }

int TKryMSBusProtocol::GetVector(unsigned, unsigned char*, int, int, int) noexcept { return 0; }

int TKryMSBusProtocol::SetVector(unsigned, const unsigned char*, unsigned, int, int) noexcept {
  return 0;
}

int TKryMSBusProtocol::GetVectorElement(unsigned, unsigned char*, int, int, int) noexcept {
  return 0;
}

int TKryMSBusProtocol::SetVectorElement(unsigned, const unsigned char*, unsigned, int,
                                        int) noexcept {
  return 0;
}

int TKryMSBusProtocol::GetMatrixElement(unsigned, unsigned char*, int, int, int, int) noexcept {
  return 0;
}

int TKryMSBusProtocol::SetMatrixElement(unsigned, const unsigned char*, unsigned, int, int,
                                        int) noexcept {
  return 0;
}

int TKryMSBusProtocol::GetMatrixRow(unsigned, unsigned char*, int, int) noexcept { return 0; }

int TKryMSBusProtocol::SetMatrixRow(unsigned, const unsigned char*, unsigned, int) noexcept {
  return 0;
}

int TKryMSBusProtocol::ReadBlock(int, unsigned char*, int) noexcept { return 0; }

int TKryMSBusProtocol::ReadByAddress(int, unsigned char*, int, int) noexcept { return 0; }

int TKryMSBusProtocol::WriteByAddress(int, const unsigned char*, unsigned, int) noexcept {
  return 0;
}

bool TKryMSBusProtocol::StoreChanges() noexcept { return false; }

bool TKryMSBusProtocol::ChangeBaudRate(unsigned) noexcept { return false; }

bool TKryMSBusProtocol::ChangeEchoMode(bool) noexcept { return false; }

}  // namespace krymsbus
