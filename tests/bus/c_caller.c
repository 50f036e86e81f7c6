/* A caller written in plain C that knows the bus object only as a table of
 * function pointers: it loads the library, creates the object and calls a few
 * operations by their slot numbers, so a slot that moved is caught here even
 * though nothing is shared with the library's own header. */
#include <dlfcn.h>
#include <stdbool.h>
#include <stdio.h>
#include <string.h>

/* These numbers repeat by hand the ones pinned in abi_layout_test.cpp, so both places must change
   together. */
enum {
  kIsPortOpen = 0,
  kSetPortName = 8,
  kGetPortName = 9,
  kSetMaxPort = 10,
  kGetMaxPort = 11,
  kSetBaudRate = 12,
  kGetBaudRate = 13,
  kSetRetries = 24,
  kGetRetries = 25,
  kGetConnectionTimeout = 29,
  kGetMaxSlaveAddress = 33,
  kGetLastError = 56,
  kClearLastError = 57,
};

/* A neutral type for table entries. C lets a function pointer be converted to another function
   type and back, but the call itself must go through the matching type, hence the typedefs below. */
typedef void (*AnyOperation)(void);
/* Only the first word of the object is described, the pointer to its table. */
typedef struct BusObject {
  const AnyOperation* vtable;
} BusObject;

/* The first parameter of each signature is the object itself, passed openly where C++ passes this
   implicitly. */
typedef bool (*BoolOfVoid)(BusObject*);
typedef bool (*BoolOfUnsigned)(BusObject*, unsigned);
typedef unsigned (*UnsignedOfVoid)(BusObject*);
typedef void (*VoidOfUnsigned)(BusObject*, unsigned);
typedef bool (*BoolOfText)(BusObject*, const char*);
typedef bool (*BoolOfBuffer)(BusObject*, char*, int);
typedef int (*IntOfVoid)(BusObject*);
typedef void (*VoidOfVoid)(BusObject*);

/* Indexes the table first and casts the entry afterwards; the outer parentheses let the argument
   list follow directly. The object is named twice in a call, once to find the table and once as
   the argument. */
#define SLOT(type, object, slot) ((type)(object)->vtable[slot])

static int failures = 0;

/* Counts a failure and carries on, so one run reports every wrong answer; main turns the count
   into the exit status. */
static void Check(bool condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* Returns 2 when the test cannot be set up, 1 when a check fails and 0 when all pass. */
int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <bus library>\n", argv[0]);
    return 2;
  }
  /* RTLD_NOW resolves the library's undefined functions at load, so a missing one shows up here
     rather than in a later call. */
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  /* Filled through void** because ISO C defines no conversion from the object pointer dlsym
     returns to a function pointer. */
  BusObject* (*create)(void) = NULL;
  void (*destroy)(BusObject*) = NULL;
  *(void**)(&create) = dlsym(library, "_CreateClassInstance");
  *(void**)(&destroy) = dlsym(library, "_DestroyClassInstance");
  if (create == NULL || destroy == NULL) {
    fprintf(stderr, "exports missing\n");
    return 2;
  }

  BusObject* bus = create();
  Check(bus != NULL, "the object is created");
  if (bus == NULL) return 1;

  /* Defaults are read before the setters run, since both work on the same object. */
  Check(!SLOT(BoolOfVoid, bus, kIsPortOpen)(bus), "a new object has no open port");
  Check(SLOT(UnsignedOfVoid, bus, kGetBaudRate)(bus) == 9600, "baud rate 9600 by default");
  Check(SLOT(BoolOfUnsigned, bus, kSetBaudRate)(bus, 19200), "19200 is taken");
  Check(SLOT(UnsignedOfVoid, bus, kGetBaudRate)(bus) == 19200, "19200 is kept");
  Check(SLOT(UnsignedOfVoid, bus, kGetRetries)(bus) == 3, "3 retries by default");
  SLOT(VoidOfUnsigned, bus, kSetRetries)(bus, 7);
  Check(SLOT(UnsignedOfVoid, bus, kGetRetries)(bus) == 7, "7 retries are kept");
  Check(SLOT(UnsignedOfVoid, bus, kGetConnectionTimeout)(bus) == 5000, "5000 ms to listen");
  Check(SLOT(UnsignedOfVoid, bus, kGetMaxSlaveAddress)(bus) == 20, "highest address 20");

  Check(SLOT(BoolOfText, bus, kSetPortName)(bus, "/dev/ttyUSB3"), "a port name is taken");
  char name[32];
  /* Zeroed so that the later strcmp cannot match leftover bytes. */
  memset(name, 0, sizeof name);
  Check(SLOT(BoolOfBuffer, bus, kGetPortName)(bus, name, (int)sizeof name), "the name is given");
  Check(strcmp(name, "/dev/ttyUSB3") == 0, "the name is the one set");

  Check(SLOT(IntOfVoid, bus, kGetLastError)(bus) == 0, "no error yet");
  Check(!SLOT(BoolOfUnsigned, bus, kSetMaxPort)(bus, 300), "300 ports are refused");
  /* Reading the value back shows that the refused 300 was not stored. */
  Check(SLOT(UnsignedOfVoid, bus, kGetMaxPort)(bus) == 10, "the highest port stays 10");
  Check(!SLOT(BoolOfUnsigned, bus, kSetBaudRate)(bus, 50), "50 baud is refused");
  Check(SLOT(IntOfVoid, bus, kGetLastError)(bus) == 5, "error 5 is kept");
  SLOT(VoidOfVoid, bus, kClearLastError)(bus);
  Check(SLOT(IntOfVoid, bus, kGetLastError)(bus) == 0, "the error is cleared");

  destroy(bus);
  /* Destroying a null pointer must be harmless; a crash here would end the run before the success
     message. */
  destroy(NULL);
  /* Comes last, since destroy and the table entries point into the library. */
  dlclose(library);
  if (failures == 0) printf("all slots answered as expected\n");
  return failures == 0 ? 0 : 1;
}
