// The bus library, loaded as the program loads it, against the simulated
// system pacing its bytes at 9600 baud. Each phase prints the elapsed time
// next to the wire time of the bytes that crossed (10 bits a byte) plus the
// enumeration time-outs of absent addresses, and their ratio. A pseudo-terminal
// drains as soon as the simulator has taken the bytes, so the time-out of an
// absent address starts while its request is still crossing the paced line:
// there the elapsed time falls short of a real line's by that request's wire
// time, and an enumeration's ratio comes out below what a real port gives.
#include <dlfcn.h>
#include <krymsbus/krymsbus.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "simulator.h"

namespace {

// The connection's designed settings: units without an echo byte in their
// enumeration answer echo as the line setting says, and they echo at power-on.
constexpr unsigned kBaud = 9600;
constexpr int kEnumerationTimeoutMs = 35;
constexpr bool kEcho = true;

struct Library {
  void* handle = dlopen(BUS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  TCreateClassInstance create =
      handle ? reinterpret_cast<TCreateClassInstance>(dlsym(handle, "_CreateClassInstance"))
             : nullptr;
  TDestroyClassInstance destroy =
      handle ? reinterpret_cast<TDestroyClassInstance>(dlsym(handle, "_DestroyClassInstance"))
             : nullptr;
  ~Library() {
    if (handle != nullptr) dlclose(handle);
  }
};

struct Session {
  std::unique_ptr<unitsim::Simulator> simulator;
  krymsbus::TKryMSBus* bus = nullptr;
  Library* library = nullptr;
  ~Session() {
    if (bus != nullptr) library->destroy(bus);
  }
};

std::unique_ptr<unitsim::SystemFixture> LoadFixture(const char* name) {
  auto loaded = unitsim::loadFixtureFile(std::string(UNITSIM_FIXTURES "/") + name);
  if (!loaded.fixture) std::fprintf(stderr, "fixture %s: %s\n", name, loaded.error.c_str());
  return std::move(loaded.fixture);
}

bool Open(Session& session, Library& library, const char* fixture) {
  auto system = LoadFixture(fixture);
  if (!system) return false;
  session.simulator = std::make_unique<unitsim::Simulator>(
      std::move(system), unitsim::SimulatorOptions{false, true, nullptr});
  std::string error;
  if (!session.simulator->start(error)) {
    std::fprintf(stderr, "simulator: %s\n", error.c_str());
    return false;
  }
  session.library = &library;
  session.bus = library.create();
  session.bus->SetPortName(session.simulator->slavePath().c_str());
  session.bus->SetBaudRate(kBaud);
  session.bus->SetConnectionTimeout(0);
  session.bus->SetEnumerationTimeout(kEnumerationTimeoutMs);
  session.bus->SetEcho(kEcho);
  return true;
}

// Runs one phase and prints its line; absentMs is the silence the protocol
// must wait for by design.
void Measure(const char* name, Session& session, const std::function<bool()>& phase,
             const std::function<double()>& absentMs) {
  const auto before = session.simulator->counters();
  const auto start = std::chrono::steady_clock::now();
  const bool ok = phase();
  const double elapsedMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const auto after = session.simulator->counters();
  const auto bytes = (after.received - before.received) + (after.sent - before.sent);
  const double wireMs = static_cast<double>(bytes) * 10.0 * 1000.0 / kBaud + absentMs();
  std::printf("%-34s %-4s %8llu bytes  elapsed %9.1f ms  wire %9.1f ms  ratio %.2f\n", name,
              ok ? "ok" : "FAIL", static_cast<unsigned long long>(bytes), elapsedMs, wireMs,
              elapsedMs / wireMs);
}

void Enumerate(Library& library, const char* fixture, unsigned highest) {
  Session session;
  if (!Open(session, library, fixture)) return;
  session.bus->SetMaxSlaveAddress(highest);
  const std::string name = std::string("enumerate ") + fixture;
  Measure(
      name.c_str(), session, [&] { return session.bus->ConnectToBus(); },
      [&] {
        const int absent = static_cast<int>(highest) + 1 - session.bus->GetDeviceCount();
        return static_cast<double>(absent) * kEnumerationTimeoutMs;
      });
}

bool ReadEveryItem(krymsbus::TKryMSBus& bus, const unitsim::Unit& unit) {
  unsigned char buffer[256];
  bool allRead = true;
  for (const auto& [code, item] : unit.items) {
    switch (item.shape) {
      case unitsim::ItemShape::kSingle:
        allRead &= bus.GetData(code, buffer, sizeof buffer, -1) > 0;
        break;
      case unitsim::ItemShape::kVector: {
        const int perReply = std::max(1, 252 / item.elementSize);
        for (int first = 0; first < item.columns; first += perReply) {
          const int count = std::min<int>(perReply, item.columns - first);
          allRead &= bus.GetVector(code, buffer, sizeof buffer, first, count) > 0;
        }
        break;
      }
      case unitsim::ItemShape::kMatrix:
        for (int row = 0; row < item.rows; ++row) {
          allRead &= bus.GetMatrixRow(code, buffer, sizeof buffer, row) > 0;
        }
        break;
    }
  }
  return allRead;
}

void ReadUnitAndDownload(Library& library) {
  Session session;
  if (!Open(session, library, "full-system.json")) return;
  auto fixture = LoadFixture("full-system.json");
  session.bus->SetMaxSlaveAddress(9);
  if (!session.bus->ConnectToBus() || !session.bus->EnumerateDevice(238)) {
    std::fprintf(stderr, "cannot connect to the full system\n");
    return;
  }
  for (const auto& unit : fixture->units) {
    if (unit->address() != 238) continue;
    const std::string name = "read every item of " + unit->identity.name;
    Measure(
        name.c_str(), session, [&] { return ReadEveryItem(*session.bus, *unit); },
        [] { return 0.0; });
  }
  // A firmware file of 300 lines of 32 bytes each, sent to the power unit at 1.
  std::string path = (std::filesystem::temp_directory_path() / "bench-firmware.hex").string();
  {
    std::ofstream file(path);
    file << ">454E435259505445445F4543555F46494C4520562E30322E3030\r\n";
    for (int line = 0; line < 300; ++line) {
      file << ':';
      for (int byte = 0; byte < 32; ++byte) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", (line * 7 + byte) & 0xFF);
        file << digits;
      }
      file << "\r\n";
    }
  }
  session.bus->SelectDeviceByAddress(1);
  session.bus->SetBootTime(500);
  Measure(
      "download 300 lines of 32 bytes", session,
      [&] { return session.bus->UpgradeFirmware(path.data(), true, nullptr, nullptr) == 0; },
      // The boot time is waited twice by design.
      [] { return 2 * 500.0; });
  std::remove(path.c_str());
}

}  // namespace

int main() {
  Library library;
  if (library.create == nullptr || library.destroy == nullptr) {
    std::fprintf(stderr, "cannot load %s\n", BUS_LIBRARY);
    return 1;
  }
  std::printf("paced bus at %u baud, enumeration time-out %d ms, echo %s\n", kBaud,
              kEnumerationTimeoutMs, kEcho ? "on" : "off");
  Enumerate(library, "small-system.json", 20);
  Enumerate(library, "full-system.json", 238);
  ReadUnitAndDownload(library);
  return 0;
}
