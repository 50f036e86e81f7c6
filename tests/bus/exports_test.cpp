// The library as a loader sees it: three exports and nothing else, no Qt, and
// the version its build gave it.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <krymsbus/krymsbus.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace {

// Checks the built shared library from outside. Command-line tools started through a shell print
// its symbol table, dynamic section and one raw section, and dlopen loads it so that its entry
// points can be called. RunTool returns what a tool printed; LoadedLibrary owns the handle, so a
// function pointer taken from it must not be used after the object is gone. The library paths and
// tool names are macros set outside the code, and the tests share no state.
std::string RunTool(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[4096];
  while (const std::size_t got = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, got);
  // A tool that ends with an error fails the test here, yet the text read so far is still returned
  // to the caller.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

class LoadedLibrary {
 public:
  // RTLD_NOW resolves the functions at load time, so a missing one shows up as a failed load
  // instead of at its first call.
  explicit LoadedLibrary(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  // A copy would close the same handle a second time.
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  template <typename Function>
  Function Export(const char* name) const {
    return reinterpret_cast<Function>(dlsym(handle_, name));
  }

 private:
  void* handle_;
};

TEST(BusExports, ExactlyTheThreeEntryPointsAreExported) {
  std::istringstream lines(RunTool(std::string(NM_PROGRAM) + " -D --defined-only " + BUS_LIBRARY));
  std::set<std::string> names;
  for (std::string line; std::getline(lines, line);) {
    // The name is what follows the last space. On a line without a space, npos + 1 wraps to 0 and
    // the whole line is kept.
    names.insert(line.substr(line.find_last_of(' ') + 1));
  }
  EXPECT_EQ(names, (std::set<std::string>{"_CreateClassInstance", "_DestroyClassInstance",
                                          "_GetDLLVersion"}));
}

TEST(BusExports, TheLibraryNeedsNoQt) {
  const std::string needed = RunTool(std::string(READELF_PROGRAM) + " -d " + BUS_LIBRARY);
  // Without this check, empty output would pass the search for Qt below.
  ASSERT_NE(needed.find("NEEDED"), std::string::npos);
  EXPECT_EQ(needed.find("Qt"), std::string::npos) << needed;
}

TEST(BusExports, VersionIsTheOneTheBuildGave) {
  struct VersionCase {
    const char* library;
    krymsbus::TFileVersionData expected;
  };
  for (const VersionCase& versionCase :
       {VersionCase{BUS_LIBRARY, {4, 5, 0, 82}}, VersionCase{BUS_LIBRARY_MAJOR3, {3, 1, 0, 7}}}) {
    SCOPED_TRACE(versionCase.library);
    LoadedLibrary library(versionCase.library);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    const auto getVersion = library.Export<TGetDLLVersion>("_GetDLLVersion");
    ASSERT_NE(getVersion, nullptr);
    // Starts at -1 so that a field the library leaves unwritten cannot match.
    krymsbus::TFileVersionData version{-1, -1, -1, -1};
    ASSERT_EQ(getVersion(&version), 1);
    EXPECT_EQ(version.Major, versionCase.expected.Major);
    EXPECT_EQ(version.Minor, versionCase.expected.Minor);
    EXPECT_EQ(version.Release, versionCase.expected.Release);
    EXPECT_EQ(version.Build, versionCase.expected.Build);
    EXPECT_EQ(getVersion(nullptr), 0);
  }
}

TEST(BusExports, TheFileCarriesItsVersionRecordWithTheDescription) {
  const std::string dump = ::testing::TempDir() + "krymsbus-version-record.bin";
  RunTool(std::string(OBJCOPY_PROGRAM) + " -O binary --only-section=.krymsbus.version " +
          BUS_LIBRARY + " " + dump);
  std::ifstream file(dump, std::ios::binary);
  const std::string record((std::istreambuf_iterator<char>(file)), {});
  // Four words of 4 bytes, then 27 characters of description and its terminating zero.
  ASSERT_GE(record.size(), 16u + 28u);
  const unsigned char* words = reinterpret_cast<const unsigned char*>(record.data());
  // The words are stored low byte first; major 4 sits in the high half and minor 5 in the low
  // half, giving 262149.
  EXPECT_EQ(words[0] | words[1] << 8 | words[2] << 16 | words[3] << 24, (4 << 16) | 5);
  EXPECT_EQ(words[4] | words[5] << 8 | words[6] << 16 | words[7] << 24, 82);
  EXPECT_STREQ(record.c_str() + 16, "KRY MultiSlave Bus Protocol");
  std::remove(dump.c_str());
}

TEST(BusExports, DestroyTakesNullAndAnObject) {
  LoadedLibrary library(BUS_LIBRARY);
  ASSERT_TRUE(library.Loaded()) << dlerror();
  const auto create = library.Export<TCreateClassInstance>("_CreateClassInstance");
  const auto destroy = library.Export<TDestroyClassInstance>("_DestroyClassInstance");
  ASSERT_NE(create, nullptr);
  ASSERT_NE(destroy, nullptr);
  destroy(nullptr);
  krymsbus::TKryMSBus* bus = create();
  ASSERT_NE(bus, nullptr);
  EXPECT_FALSE(bus->IsPortOpen());
  destroy(bus);
}

}  // namespace
