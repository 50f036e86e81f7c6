#!/usr/bin/env python3
"""Writes three fixtures into tools/unitsim/fixtures:

- full-system.json: a whole controller system with every data item of every
  unit kind, holding values that agree with each other (the controller's
  definition tables point at the simulated addresses). Its controller has the
  new function-key layout.
- older-controller.json: a controller of the older kind, with the old
  function-key layout and 2-byte power-unit definitions (address, then output
  count), one power unit present and one defined but absent.
- complex-programme.json: a small system that runs one complex programme: a
  temperature condition, an output action on a power unit and a dosing row,
  beside a second sensor unit that the programme does not read.

Usage: scripts/make-unitsim-fixture.py [OUTPUT_FOLDER]
"""
import base64
import json
import pathlib
import sys

SLAVE_COUNT = 20   # elements of IdentificativiSlave: addresses 0..19 are slaves
FREE = 255         # address of a definition entry without a unit
CONTROLLER = 238   # the controller sits above the slave range

POWER_UNITS = [(0, 8), (1, 8), (2, 6), (3, 4)]   # (address, outputs)
SENSOR_UNITS = {4: [0, 1, 3, 4], 5: [2, 5, 7, 6]}  # address -> probe kinds
# Raw readings per probe kind: 25.3 degC, pH 8.12, 350 mV, 950 uS/cm,
# 120 mm, level input 2, digital 1, 52.00 mS/cm.
READINGS = {0: 253, 1: 812, 3: 350, 4: 95, 2: 120, 5: 2, 7: 1, 6: 5200}
# Logging hours per sensor kind; every probe logs as its kind says but the
# redox probe of the first sensor unit, which logs a week.
LOGGING_HOURS = [24, 168, 24, 720, 168, 24, 24, 24, 24]
ODD_LOGGING_PROBE = (4, 2, 168)  # (address, probe, hours)
# The keypad lock: PIN 1-2-3 in the digit elements, an element the PC leaves
# alone, then a delay of 5 minutes with bit 7 set.
KEYPAD_LOCK = [1, 2, 3, 255, 0, 0x85]
DOSING_PUMP = 6
DIMMABLE_LIGHTS = [7, 8]
DIMMABLE_PUMP = 9
ETHERNET = 18
SMS = 19
PUMPS = 4
LIGHT_CHANNELS = 4
LIGHT_MOONS = 2
DIMMED_PUMPS = 4


def item(name, code, size, shape="vector", columns=1, rows=1, signed=False, **content):
    entry = {"name": name, "code": code, "size": size, "shape": shape}
    if shape != "single":
        entry["columns"] = columns
    if shape == "matrix":
        entry["rows"] = rows
    if signed:
        entry["signed"] = True
    if "fields" in content:
        entry["structure"] = True
    entry.update(content)
    return entry


def single(name, code, size, value, signed=False):
    return item(name, code, size, "single", signed=signed, values=[value])


def records(name, code, fields, columns, rows, shape="vector", signed=False):
    return item(name, code, sum(fields), shape, columns, signed=signed, fields=fields,
                records=rows)


def text(name, code, size, columns, value):
    return item(name, code, size, "vector", columns, text=value)


def free_entries(rows, count, blank):
    return rows + [blank] * (count - len(rows))


def unit(name, address, device_id, model, version, items, **extra):
    entry = {"name": name, "address": address, "deviceId": device_id, "model": model,
             "deviceClass": 0, "version": version, "hardwareRevision": 1,
             "bootLoader": {"status": 1, "hardwareKind": (model - 256) << 4,
                            "version": [1, 2], "nextVersion": [version[0], version[1] + 1]},
             "items": items}
    entry.update(extra)
    return entry


def sensor_entries():
    entries = []
    for address, kinds in SENSOR_UNITS.items():
        for probe, kind in enumerate(kinds):
            entries.append([kind, address, probe])
    return entries


def names():
    rows = [["Controller", CONTROLLER, 0]]
    rows += [[f"Power unit {i + 1}", address, 0] for i, (address, _) in enumerate(POWER_UNITS)]
    rows += [["Sensors A", 4, 0], ["Sensors B", 5, 0]]
    labels = {0: "Temperature", 1: "pH", 3: "Redox", 4: "Conductivity", 2: "Level",
              5: "Level switch", 7: "Door", 6: "Salinity"}
    for address, kinds in SENSOR_UNITS.items():
        rows += [[labels[kind], address, probe] for probe, kind in enumerate(kinds)]
    # The dosing-pump unit has no name of its own ("-"), the Ethernet module an
    # empty one, and the first light a stale record that a later one overrides.
    rows += [["-", DOSING_PUMP, 0], ["Light (old)", 7, 0], ["Light left", 7, 0],
             ["Light right", 8, 0], ["Stream pumps", DIMMABLE_PUMP, 0], ["", ETHERNET, 0],
             ["Phone", SMS, 0]]
    # Output A of the first power unit has a name, output B one that is its
    # letter alone; the other outputs have none.
    rows += [["Return pump", POWER_UNITS[0][0], 1], ["B", POWER_UNITS[0][0], 2]]
    return free_entries(rows, 32, ["-", FREE, 0])


# The agenda: (day number, minute, repetition). The third entry's minute is no
# time of day, so it converts to no moment; the fourth has bit 14 of its
# repetition set, which keeps it off the list.
AGENDA = [[9131, 600, 0], [9132, 1200, 7], [9133, 1500, 0], [9134, 600, 0x4000 | 24]]
AGENDA_MESSAGES = [["Change filter"], ["Feed corals"], ["Past midnight"], ["Hidden"]]


LANGUAGES = ["Italiano", "English", "Deutsch"]
LANGUAGE_SLOTS = 8
END_OF_LANGUAGES = 0xFFFF
NO_SEQUENCE = 255  # CurrentSequence when no sequence runs; 0 is the first sequence


def language_names(big_endian=False):
    """The controller's byte vector with serial code 5, which holds the names
    of its languages, and PuntatoriLingue, whose 16-bit elements point into
    it (ended by 0xFFFF): at each pointer two 16-bit numbers, in the
    controller's byte order, give the first and the end element of a name."""
    order = "big" if big_endian else "little"
    names = bytearray(4 * len(LANGUAGES))
    pointers = []
    for index, name in enumerate(LANGUAGES):
        start = len(names)
        names += name.encode("cp1252")
        entry = 4 * index
        names[entry:entry + 2] = start.to_bytes(2, order)
        names[entry + 2:entry + 4] = len(names).to_bytes(2, order)
        pointers.append(entry)
    pointers += [END_OF_LANGUAGES] * (LANGUAGE_SLOTS - len(pointers))
    return [item("PuntatoriLingue", 8, 2, columns=LANGUAGE_SLOTS, values=pointers),
            item("LanguageNames", 5, 1, columns=len(names), hex=names.hex().upper())]


def controller():
    slave_ids = [FREE] * SLAVE_COUNT
    for address, _ in POWER_UNITS:
        slave_ids[address] = 1
    for address in SENSOR_UNITS:
        slave_ids[address] = 2
    slave_ids[DOSING_PUMP] = 3
    slave_ids[SMS] = 4
    for address in DIMMABLE_LIGHTS:
        slave_ids[address] = 5
    slave_ids[ETHERNET] = 6
    slave_ids[DIMMABLE_PUMP] = 7
    sensors = sensor_entries()
    readings = [READINGS[kind] & 0xFF for kind, _, _ in sensors] + [0] * (16 - len(sensors))
    alarms = [[1 if kind == 0 else 0, 240, LEVELS.get(kind, 270)] for kind, _, _ in sensors]
    items = [
        single("TempoScroll", 0, 1, 5),
        records("Agenda", 1, [2, 2, 2], 16, AGENDA),
        item("IdentificativiSlave", 2, 1, columns=SLAVE_COUNT, values=slave_ids),
        records("MessaggiAgendaStruct", 3, [22], 16, AGENDA_MESSAGES),
        records("NomiDispositivi", 4, [22, 1, 1], 32, names()),
        single("StringhePerLingua", 6, 2, 1200),
        single("LinguaAttuale", 7, 1, 1),
        *language_names(),
        item("CharSet", 9, 1, columns=8, values=[0, 0, 0, 0, 0, 0, 0, 0]),
        records("DefinizioneCiabatte", 10, [1, 1, 1], 8,
                free_entries([[n, a, 0] for a, n in POWER_UNITS], 8, [0, FREE, 0])),
        records("DefinizioneSensori", 11, [1, 1, 1], 16,
                free_entries(sensors, 16, [FREE, FREE, FREE])),
        single("SemicicloMareaM", 12, 2, 360),
        single("OffsetMareaM", 13, 2, 0),
        single("TempoAccensioneEstivoM", 14, 1, 30),
        single("TempoOffBlackOutM", 15, 2, 600),
        single("TempoPerBlackOut", 16, 2, 60),
        item("UsciteManuale", 17, 1, "matrix", 2, 8, values=[0] * 16),
        item("StatoUsciteManuale", 18, 1, "matrix", 2, 8, values=[0] * 16),
        single("DispositivoTimer", 19, 1, POWER_UNITS[0][0]),
        records("AllarmeSensore", 20, [1, 2, 2], 16, alarms),
        records("ProgrammiUscite", 21, [1, 2, 1, 1, 2], 16,
                free_entries(OUTPUT_PROGRAMMES, 16, [FREE_PROGRAMME, 0, 0, 0, 0])),
        records("UsciteProgrammiSensori", 22, [1, 1], 32,
                free_entries(PROGRAMME_OUTLETS, 32, [FREE_OUTLET, 0])),
        item("CurveRiferimenti", 23, 2, "matrix", CURVE_POINTS, len(CURVES), signed=True,
             values=[point for curve in CURVES for point in curve]),
        item("UnitaMisuraSensore", 24, 1, columns=16, values=[0] * 16),
        item("OreCampionamento", 25, 2, columns=9, values=LOGGING_HOURS),
        single("DutyContrastoLCD", 26, 1, 40),
        single("DutyLuminositaLCD", 27, 1, 80),
        single("GestioneDisplay", 28, 1, 0),
        records("DefinizionePompe", 29, [1, 1, 1], 4,
                free_entries([[PUMPS, DOSING_PUMP, 0]], 4, [0, FREE, 0])),
        item("PinBloccoTastiera", 30, 1, columns=6, values=KEYPAD_LOCK),
        records("UsciteShortCut", 32, [1, 1], 4, [[0, 0x01], [0, 0x02]]),
        item("NomeShortCut", 33, 1, "matrix", 16, 4, text="Feed"),
        records("ProgrammiBlackOut", 34, [2, 2, 1], 8, [[60, 600, 0x01], [60, 300, 0x02]]),
        item("ContatoriBlackOut", 35, 1, columns=4, values=[0, 0, 0, 0]),
        item("IdentificativiLingue", 36, 1, columns=8, values=[1, 2, 3, 0, 0, 0, 0, 0]),
        records("DefinizioneModuloSMS", 37, [1, 1, 1], 1, [[0, SMS, 0]], shape="single"),
        # Two elements: the light alarm's box (kind 8) has its bit in the second.
        item("SensoriPerAllarmeSMS", 38, 1, columns=2, values=[0x03, 0x01]),
        records("DefinizioneDimmerLuce", 39, [1, 1, 1], 4,
                free_entries([[LIGHT_CHANNELS, a, 0] for a in DIMMABLE_LIGHTS], 4, [0, FREE, 0])),
        records("DefinizioneModuloEthernet", 40, [1, 1, 1], 1, [[0, ETHERNET, 0]], shape="single"),
        records("ShortCutTastiNEW", 42, [1, 2], 4, [[1, 900], [1, 600]]),
        *complex_programme_tables(),
        # Sensor kinds whose alarms send mail: bit k of the first element is kind
        # k (temperature, pH, redox, conductivity, density here), bit 0 of the
        # second the light kind.
        item("TipiSensoriPerMail", 48, 1, columns=2, values=[0x5B, 0x01]),
        *complex_counters(PROGRAMMES, 8),
        item("ValoriSensoriLetti", 53, 1, columns=16, values=readings),
        records("DebugBatteria", 54, [1, 2], 1, [[33, 980]]),
        single("LanguageVersion", 55, 2, 0x0102),
        validity_windows(),
        item("NomiSequenze", 57, 1, "matrix", 16, 8, text="Morning"),
        sequence_table(),
        single("CurrentSequence", 59, 1, NO_SEQUENCE),
        records("PresaLuce", 60, [1, 1], 4, [[0, 0], [1, 0], [FREE, FREE], [FREE, FREE]]),
        item("LuneLuceAbilitate", 61, 1, columns=4, values=[1, 1, 0, 0]),
        records("DefinizioneDimmerPompe", 62, [1, 1, 1], 4,
                free_entries([[DIMMED_PUMPS, DIMMABLE_PUMP, 0]], 4, [0, FREE, 0])),
        item("TempoAttesa", 63, 1, columns=8, values=[0] * 8),
        item("DimmerLuceManuale", 64, 1, "matrix", LIGHT_CHANNELS + LIGHT_MOONS, 4,
             values=[0] * 24),
        item("DimmerPompeManuale", 65, 1, "matrix", DIMMED_PUMPS, 4, values=[0] * 16),
        dimmer_action_table(),
        item("UsciteDimmerLuceONOFF", 67, 1, columns=4, values=[0] * 4),
    ]
    return unit("Controller", CONTROLLER, 0x1001, 256, [7, 16], items, runsBus=True,
                echoByte=True, wideIndex=True, programVersions=[[0, 1]])


# Sensor output programmes (ProgrammiUscite): SensoreControllo (sensor index,
# bit 7 a reference curve), Riferimento, DeltaMin, DeltaMax, TempoMaxAttivazione
# (time code). A free entry names no sensor (0x7F).
FREE_PROGRAMME = 0x7F
CURVE_FLAG = 0x80
OUTPUT_PROGRAMMES = [
    [0, 255, 5, 5, 0x4000 | 30],        # temperature: reference 25.5 degC
    [0 | CURVE_FLAG, 0, 3, 3, 0],       # temperature: follows curve row 0
    [5, 1, 10, 20, 0x4000 | 5],         # level switch: level 1, at most 5 minutes
    [6, 1, 0, 0, 90],                   # door (flooding): a time it must not keep
]
# Their outlets (UsciteProgrammiSensori): Programma (bits 0-5 the programme,
# bit 6 above the reference, bit 7 switch on), Uscita (unit x 16 + outlet).
FREE_OUTLET = 63
PROGRAMME_OUTLETS = [[0x80 | 0, 0x02], [0x40 | 1, 0x11], [0x80 | 2, 0x03]]
# Reference curves (CurveRiferimenti): 4 rows of 12 raw points; rows 2 and 3
# are free (first point -32768).
CURVE_POINTS = 12
FREE_CURVE = [-32768] * CURVE_POINTS
CURVES = [[250 + (i % 6) for i in range(CURVE_POINTS)],
          [240 + i for i in range(CURVE_POINTS)], FREE_CURVE, FREE_CURVE]
# MaxAllarme_Livelli of the switching sensors: their number of levels less
# one (the level switch has 4 levels, the door 1).
LEVELS = {5: 3, 7: 0, 8: 0}


# Complex programmes: slot 0 and 1 in use, the others free (0xFFFF); free
# rows carry 255 in their owner fields.
PROGRAMMES = 8
FREE_SLOT = 0xFFFF
TIME_CONDITION = 254
WEEKLY_EVERY_DAY = 0x807F


def time_condition(programme, start, end, day, repeat):
    """A time condition row: bytes 2-7 hold start, end and day as 16-bit
    values, high byte first, across Condizione, RiferimentoCurva,
    IsteresiMinTempo and TempoAttesa."""
    reference = ((start & 0xFF) << 8) | (end >> 8)
    if reference >= 0x8000:
        reference -= 0x10000
    return [programme, TIME_CONDITION, start >> 8, reference,
            ((end & 0xFF) << 8) | (day >> 8), day & 0xFF, repeat]


def complex_programme_tables():
    slots = [600, 1200] + [FREE_SLOT] * (PROGRAMMES - 2)
    # Sensor entries: 0 temperature, 1 pH, 6 the door switch.
    relations = [[0, 0, 1, 260, 5, 0, 0],
                 time_condition(0, 8 * 1800, 20 * 1800, 46000, WEEKLY_EVERY_DAY),
                 [1, 1, 2, 800, 0x8000 | 60, 0, 0],
                 [1, 6, 0, 1, 0, 30, 0]]
    outputs = [[0, 0, 0x80 | 2], [1, 1, 0x80 | 0], [1, TIME_CONDITION, 3]]
    doses = [[1, 0, 2, 5, 3600]]
    return [
        item("TempoProgrammiComplessi", 43, 2, columns=PROGRAMMES, values=slots),
        records("RelazioniProgrammiComplessi", 44, [1, 1, 1, 2, 2, 1, 2], 16,
                free_entries(relations, 16, [FREE, FREE, 0, 0, 0, 0, 0])),
        records("UsciteProgrammiComplessi", 45, [1, 1, 1], 16,
                free_entries(outputs, 16, [FREE, FREE, FREE])),
        records("PompeProgrammiComplessi", 46, [1, 1, 1, 2, 2], 8,
                free_entries(doses, 8, [FREE, FREE, FREE, 0, 0xFFFF])),
    ]


def complex_counters(programmes, dosing_rows, since_dose=0):
    """The timers the program hands back at disconnect: one 16-bit word per
    programme (activation) and per dosing row (seconds since its last dose;
    65535 when there was none or long ago)."""
    return [item("ContatoriAttivazioneXY", 51, 2, columns=programmes, values=[0] * programmes),
            item("ContatoriDosaggiXY", 52, 2, columns=dosing_rows,
                 values=[since_dose] * dosing_rows)]


def dimmer_action_table():
    """Dimmer rows of complex programmes (kind 1 in bits 6-7) and of function
    keys (kind 0) for lights (model 5) and pumps (model 7), interleaved as an
    insert that keeps a programme's rows leaves them."""
    programme, key = 1 << 6, 0
    rows = [[programme | 0, 5, 0x0F, 80], [key | 0, 5, 0x01, 100], [programme | 0, 7, 0x02, 60],
            [programme | 1, 5, 0x10, 30]]
    return records("DimmerXYTastiFunzione", 66, [1, 1, 1, 1], 16,
                   free_entries(rows, 16, [FREE, FREE, 0, 0]))


def validity_windows():
    """Validity windows of older firmware (2-second units): programme 1 runs
    from 9:00 to 17:00, the others the whole day."""
    windows = [[0, 43200]] * PROGRAMMES
    windows[1] = [9 * 1800, 17 * 1800]
    return records("TempoValiditaXY", 56, [2, 2], PROGRAMMES, windows)


def sequence_table():
    """Sequence 0: wait, switch an output on, wait at most 600 s for the
    temperature, dose; sequence 2: set a light, wait. Free rows last."""
    rows = [[0, 0, 0, 0, 60], [0, 1, 0, 3, 1], [0, 0, 1, 1, 600], [0, 2, 0, 1, 250],
            [0, 3, 0, 1, 10], [2, 5, 0, 15, 50], [2, 0, 0, 0, 120]]
    return records("DefinizioneSequenze", 58, [1, 1, 1, 1, 2], 32,
                   free_entries(rows, 32, [FREE, 0, 0, 0, 0]))


NO_OUTPUT = 63          # an output field of a free timer, wave or tide entry
WAVE_SPECIAL = 62       # the special second output of a wave
HALF_HOUR = 900         # 2-second units
TIMER_ROWS = 16
WAVE_ROWS = 4
TIDE_ROWS = 4
OLDER_FIRMWARE_UNIT = 3  # the power unit that still runs firmware 3.x


def timer_programmes(outputs):
    """Two programmes of output A and one of output B, an entry left over from
    a larger output count (Uscita = outputs), the rest free."""
    rows = [[0, 16 * HALF_HOUR, 40 * HALF_HOUR, 0x7F, 1800, 600],
            [0, 44 * HALF_HOUR, 12 * HALF_HOUR, 0x15, 36000, 0],
            [1, 0, 43200, 0x60, 60, 120],
            [outputs, 12 * HALF_HOUR, 14 * HALF_HOUR, 0x7F, 60, 60]]
    return free_entries(rows, TIMER_ROWS, [NO_OUTPUT, 0, 0, 0, 0, 0])


def wave_effects(outputs):
    """A wave over A and the special second output, one over B, C and D for
    the whole day on weekdays, a free entry and one left over."""
    rows = [[0, 16 * HALF_HOUR, 40 * HALF_HOUR, 0x7F, 30, 45, 0, WAVE_SPECIAL, NO_OUTPUT],
            [1, 0, 43200, 0x1F, 60, 90, 120, 2, 3],
            [NO_OUTPUT, 0, 0, 0, 0, 0, 0, NO_OUTPUT, NO_OUTPUT],
            [outputs, 0, 0, 0, 0, 0, 0, NO_OUTPUT, NO_OUTPUT]]
    return rows


def tide_effects(outputs):
    """A tide over A and B, a free entry, one left over and another free."""
    return [[0, 1], [NO_OUTPUT, NO_OUTPUT], [outputs, outputs], [NO_OUTPUT, NO_OUTPUT]]


def power_unit(index, address, outputs):
    states = [0x80 if i % 2 == 0 else 0 for i in range(outputs)]
    half_cycle = 22500 if index == 0 else 360
    items = [
        single("NUscite", 0, 1, outputs),
        item("StatoUscite", 1, 1, columns=outputs, values=states),
        single("SemicicloMareaC", 2, 2, half_cycle),
        records("UsciteEffettoMarea", 3, [1, 1], TIDE_ROWS, tide_effects(outputs)),
        records("ProgrammiOrari", 4, [1, 2, 2, 1, 2, 2], TIMER_ROWS, timer_programmes(outputs)),
        item("StatoUsciteC", 5, 1, columns=outputs, values=states),
        single("OffsetMareaC", 6, 2, 0),
        single("TempoAccensioneEstivoC", 7, 1, 30),
        item("UsciteEstivo", 8, 1, columns=outputs, values=[0] * outputs),
        item("UsciteBlackOut", 9, 1, columns=outputs, values=[0] * outputs),
        single("TempoOffBlackOutC", 10, 2, 600),
        item("StatoUsciteEstivo", 11, 1, columns=outputs, values=[0] * outputs),
        item("StatoUsciteBlackOut", 12, 1, columns=outputs, values=[0] * outputs),
        item("UsciteInBlackOut", 13, 1, columns=outputs, values=[0] * outputs),
        records("ProgrammiEffettoOnda", 14, [1, 2, 2, 1, 2, 2, 2, 1, 1], WAVE_ROWS,
                wave_effects(outputs)),
    ]
    extra = {"echoByte": True, "echo": index == 0}
    version = [3, 2] if index == OLDER_FIRMWARE_UNIT else [4, 2]
    return unit(f"Power unit {index + 1}", address, 0x2001 + index, 257, version, items, **extra)


def probe_logging_hours(address, kinds):
    hours = [LOGGING_HOURS[kind] for kind in kinds]
    odd_address, odd_probe, odd_hours = ODD_LOGGING_PROBE
    if address == odd_address and odd_probe < len(hours):
        hours[odd_probe] = odd_hours
    return hours


def sensor_unit(index, address, kinds):
    probes = len(kinds)
    items = [
        item("ValoreSensore", 0, 2, columns=probes, signed=True,
             values=[READINGS[kind] for kind in kinds]),
        item("TipoSonde", 1, 1, columns=probes, values=kinds),
        records("IstantiCampionamento", 2, [3, 2, 2], probes, [[43200, 9131, 5]] * probes),
        item("IntervalloTraCampionamenti", 3, 3, columns=probes, values=[3600] * probes),
        item("Filtraggio", 4, 1, columns=probes, values=[4] * probes),
        item("TempoCampionamento", 5, 2, columns=probes,
             values=probe_logging_hours(address, kinds)),
        item("StatoDigitale", 6, 1, columns=probes,
             values=[READINGS[kind] if kind in (5, 7, 8) else 0 for kind in kinds]),
        item("TempDensita", 9, 2, columns=probes, signed=True, values=[250] * probes),
        item("Misura1", 10, 1, columns=96, values=[100 + i % 20 for i in range(96)]),
        item("Misura2", 11, 1, columns=96, values=[50 + i % 10 for i in range(96)]),
    ]
    return unit(f"Sensors {'AB'[index]}", address, 0x3001 + index, 258, [2, 9], items,
                bigEndian=index == 1)


def dosing_pump(address=DOSING_PUMP):
    items = [
        single("NumeroPompe", 0, 1, PUMPS),
        item("DoseManuale", 1, 1, columns=PUMPS, values=[5, 5, 10, 0]),
        records("TempoAgitazione", 2, [2, 2], PUMPS, [[10, 30]] * PUMPS),
        item("ValoreCalibrazione", 3, 1, columns=PUMPS, values=[100] * PUMPS),
        records("ProgrammiPompe", 4, [1, 2, 2, 2, 2, 2], 16,
                [[0, 5, 9131, 36000, 1, 0], [1, 10, 9131, 72000, 1, 0]]),
        item("StatoPompa", 5, 1, columns=PUMPS, values=[0] * PUMPS),
        item("MaxMillilitri", 6, 1, columns=PUMPS, values=[200] * PUMPS),
        records("ConfigDosatore", 7, [1, 2, 2], 1, [[0, 600, 60]], shape="single"),
        item("SecondiAgitazioneManuale", 8, 1, columns=PUMPS, values=[10] * PUMPS),
        item("AbilitazionePompe", 9, 1, columns=PUMPS, values=[1, 1, 1, 0]),
    ]
    return unit("Dosing pumps", address, 0x4001, 259, [1, 8], items)


def sms_module():
    items = [
        # Switched on (bit 4 of the first flag byte), battery at 90 %.
        records("StatoSMS", 0, [1, 1, 1, 1, 1], 1, [[0x10, 0, 0, 18, 90]]),
        records("SimPIN", 1, [7], 1, [["1234"]]),
        records("NumeroCentroMessaggi", 2, [21], 1, [["+390000000000"]]),
        records("DestinatariSMS", 3, [21], 5, [["+390000000001"]]),
        records("BandaGSM", 4, [1], 1, [[2]]),
        item("PuntatoriStringhe", 5, 1, columns=260, values=[i % 256 for i in range(260)]),
        single("StringhPerLingua", 6, 2, 260),
        single("LinguaCorrente", 7, 1, 1),
        item("PuntatoriLingua", 8, 2, columns=8, values=[0, 260, 520, 0, 0, 0, 0, 0]),
        item("DatoCharset", 9, 1, columns=64, values=[0] * 64),
        single("MaxNumeroLingue", 10, 1, 8),
        single("NumeroLingue", 11, 1, 3),
        records("SimPUK", 12, [9], 1, [["12345678"]]),
        item("VersioneMemoria", 13, 2, columns=2, values=[1, 2]),
        records("NumeroTelefono", 14, [21], 1, [["+390000000009"]]),
        item("DatoErrorMessaggioContr", 15, 1, columns=200, values=[0] * 200),
        item("IDLastSMS", 16, 1, columns=1, values=[0]),
        records("SimID", 17, [25], 1, [["8939000000000000000"]]),
        item("VersioneSiemens", 18, 1, columns=8, text="REV 3.0"),
        item("OperatoreTel", 19, 1, columns=16, text="Operator"),
        records("ParametriErrGSM", 20, [2, 2, 2, 1, 1], 1, [[12, 10, 3, 0, 0]]),
        item("LivelloBatteria", 21, 2, columns=1, signed=True, values=[90]),
    ]
    return unit("Phone", SMS, 0x5001, 260, [2, 1], items,
                memories=[{"type": 192, "size": 32768, "hex": "ACCA"}])


def dimmable_light(index, address):
    channels = [[40 + 10 * c, 1] for c in range(LIGHT_CHANNELS)]
    items = [
        records("StatoCanaleDimmerLuce", 0, [1, 1], LIGHT_CHANNELS, channels),
        records("NumeroUsciteDimmerLuce", 1, [1, 1, 1], 1,
                [[LIGHT_CHANNELS, LIGHT_MOONS, 1 << LIGHT_ON_OFF_CHANNEL]], shape="single"),
        item("CanaleManualeDimmerLuce", 2, 1, columns=LIGHT_CHANNELS, values=[0] * LIGHT_CHANNELS),
        light_curves_item(),
        item("LunaAbilitaDimmerLuce", 4, 1, columns=LIGHT_MOONS, values=[1, 0]),
        item("LunaOffsetDimmerLuce", 5, 2, columns=LIGHT_MOONS, values=[0, 0]),
        records("StatoLunaDimmerLuce", 6, [1, 1], LIGHT_MOONS, [[5, 1], [0, 0]]),
        item("LunaManualeDimmerLuce", 7, 1, columns=LIGHT_MOONS, values=[0, 0]),
        single("MezzogiornoDimmerLuce", 8, 2, 13 * 60),
        records("ProgrammiCanaleSempliciDimmerLuce", 9, [1, 2, 2, 2, 2], 1,
                [[1, 10 * 60, 60, 480, 60]], shape="single"),
        single("VelocitaVentolaDimmerLuce", 10, 1, 50),
        records("LunaManualeTimerDimmerLuce", 11, [1, 2, 2], LIGHT_MOONS, []),
    ]
    return unit(f"Light {'LR'[index]}", address, 0x7001 + index, 261, [1, 3], items)


# ---- The Ethernet module's e-mail texts in its external flash -------------
FLASH_PAGE = 264
FLASH_RESERVED_PAGES = 1   # pages before linear address 0
MAIL_TEXTS = {
    "sender": "reef.tank@example.org",
    "recipients": ["owner@example.org", "service@example.net"],
    "subject_start": "Tank alarm started",
    "subject_end": "Fine dell'allarme: è tutto a posto",
    "body_start": "A sensor went into alarm.\r\nPlease check the tank.",
    "body_end": "The alarm is over.\r\nAll values are back in range.",
    "user": "tank.owner",
    "password": "Corallo-2024",
    "subject_periodic": "Stato periodico – vasca",
}


def encoded_word(text):
    """A subject as the module keeps it: plain ASCII, else one encoded word."""
    raw = text.encode("utf-8")
    if raw.isascii():
        return raw
    return b"=?UTF-8?B?" + base64.b64encode(raw) + b"?="


def mail_entries():
    """(linear address, stored bytes) of every entry, each closed by a 0."""
    p = FLASH_PAGE
    texts = MAIL_TEXTS
    entries = [
        (0, texts["sender"].encode("utf-8")),
        (2 * p, encoded_word(texts["subject_start"])),
        (3 * p, encoded_word(texts["subject_end"])),
        (4 * p, texts["body_start"].encode("utf-8")),
        (8 * p, texts["body_end"].encode("utf-8")),
        (p, base64.b64encode(texts["user"].encode("utf-8"))),
        (p + p // 2, base64.b64encode(texts["password"].encode("utf-8"))),
        (32 * p, encoded_word(texts["subject_periodic"])),
    ]
    recipients = texts["recipients"] + [""]   # the empty entry ends the list
    entries += [(12 * p + k * p, r.encode("utf-8")) for k, r in enumerate(recipients)]
    return [(address, data + b"\0") for address, data in entries]


def mail_flash_pages():
    """The flash pages that hold the e-mail texts; the rest stays erased."""
    pages = {}
    for address, data in mail_entries():
        for i, byte in enumerate(data):
            page, offset = divmod(address + i, FLASH_PAGE)
            page += FLASH_RESERVED_PAGES
            pages.setdefault(page, bytearray(b"\xff" * FLASH_PAGE))[offset] = byte
    return [{"chip": 0, "page": page, "hex": bytes(content).rstrip(b"\xff").hex().upper()}
            for page, content in sorted(pages.items())]


def ethernet_module():
    items = [
        single("Flags", 0, 1, 1),
        item("MACAddress", 1, 1, columns=6, values=[0x02, 0x00, 0x5E, 0x10, 0x00, 0x18]),
        item("IPAddress", 2, 1, columns=4, values=[192, 168, 1, 50]),
        item("IPSubnetMask", 3, 1, columns=4, values=[255, 255, 255, 0]),
        item("IPGateway", 4, 1, columns=4, values=[192, 168, 1, 1]),
        item("IPSMTP", 5, 1, columns=4, values=[192, 168, 1, 2]),
        single("ReservedEEPages", 6, 1, 1),
        item("FileSystemVersion", 7, 2, columns=2, values=[1, 4]),
        item("WEBPassword", 8, 1, columns=32, text=base64.b64encode(b"reef").decode()),
        single("EthernetPort", 9, 2, 80),
        single("FileSystemStartPage", 10, 2, 64),
        records("PeriodicMailData", 11, [2, 2, 2], 1, [[9131, 14400, 1]], shape="single"),
        single("TestMailStatus", 12, 1, 0),
        item("IPSNTP", 13, 1, columns=4, values=[192, 168, 1, 3]),
        records("UtcTimeOffsetTable", 14, [1, 4], 8, [[1, 0]]),
        single("SMTPPort", 15, 2, 25),
    ]
    return unit("Network", ETHERNET, 0x6001, 262, [1, 5], items,
                flash={"chips": 2, "pagesPerChip": 2048, "pageSize": FLASH_PAGE, "memoryType": 1,
                       "pages": mail_flash_pages()})


# The light curves: ProgrammiCanaleDimmerLuce is a matrix with a row per
# channel and LIGHT_ELEMENTS elements of 20 packed points (time in 2-second
# units << 8 | level); a free point is (0, 255) and ends an element.
LIGHT_ELEMENTS = 3
LIGHT_POINTS = 20
LIGHT_ON_OFF_CHANNEL = 3
LIGHT_CURVES = [
    # One element: 08:00 0 %, 10:00 80 %, 18:00 80 %, 20:00 0 %.
    [[(14400, 0), (18000, 80), (32400, 80), (36000, 0)]],
    # Two elements that overlap from 11:00 to 12:00.
    [[(12600, 0), (21600, 100)], [(19800, 50), (27000, 50), (28800, 0)]],
    # One element past midnight: 21:00 to 03:00.
    [[(37800, 0), (41400, 30), (1800, 30), (5400, 0)]],
    # The on/off channel: on from 06:00 to 22:00.
    [[(10800, 1), (39600, 0)]],
]


def packed_point(time, level):
    return time << 8 | level


def light_element(points):
    packed = [packed_point(t, level) for t, level in points]
    return packed + [packed_point(0, FREE)] * (LIGHT_POINTS - len(packed))


def light_curves_item():
    elements = []
    for curve in LIGHT_CURVES:
        elements += [light_element(curve[c] if c < len(curve) else []) for c in range(LIGHT_ELEMENTS)]
    entry = item("ProgrammiCanaleDimmerLuce", 3, 3 * LIGHT_POINTS, "matrix", LIGHT_ELEMENTS,
                 LIGHT_CHANNELS, fields=[3] * LIGHT_POINTS, records=elements)
    return entry


# The dimmable-pump programmes: rows of 12 points (SegmentEnd in seconds,
# Percentage); a free point is (65535, 255), a free row names pump 255.
PUMP_PROGRAM_ROWS = 6
PUMP_ROW_POINTS = 12


def pump_row(program, pump, kind, points, start=0, end=43200, week_days=0x7F):
    ends = [t for t, _ in points] + [0xFFFF] * (PUMP_ROW_POINTS - len(points))
    levels = [level for _, level in points] + [FREE] * (PUMP_ROW_POINTS - len(points))
    return [program, pump, kind, start, end, week_days] + ends + levels


def trapezoid(ramp_start, rise, hold, fall, base, peak, cycle_end):
    return [(ramp_start, base), (ramp_start + rise, peak), (ramp_start + rise + hold, peak),
            (ramp_start + rise + hold + fall, base), (cycle_end, base)]


def pump_programs_item():
    rows = [
        # Programme 0 on pump 0: a row of 12 points that is no trapezoid.
        pump_row(0, 0, 1, [(i * 60, 29 + i) for i in range(1, 13)], 8 * 60, 20 * 60),
        # Programme 1: two trapezoids one after the other on pumps 1 and 2, and one
        # nested in the second one's hold on pump 3.
        pump_row(1, 1, 0, trapezoid(600, 600, 1800, 600, 20, 80, 7200)),
        pump_row(1, 2, 0, trapezoid(3600, 300, 3000, 300, 20, 80, 7200)),
        pump_row(1, 3, 2, trapezoid(3900, 1000, 1000, 1000, 20, 60, 7200)),
    ]
    free = pump_row(FREE, FREE, FREE, [], 0xFFFF, 0xFFFF, FREE)
    return records("ProgrammiDimmerPompe", 1, [1, 1, 1, 2, 2, 1] + [2] * 12 + [1] * 12,
                   PUMP_PROGRAM_ROWS, free_entries(rows, PUMP_PROGRAM_ROWS, free))


def dimmable_pump():
    items = [
        records("StatoDimmerPompe", 0, [1, 1], DIMMED_PUMPS, [[60, 1]] * DIMMED_PUMPS),
        pump_programs_item(),
        item("DimmerPompaManuale", 2, 1, columns=DIMMED_PUMPS, values=[0] * DIMMED_PUMPS),
        records("AttributiDimmerPompe", 3, [1, 1, 1], 1, [[10, 100, 12]], shape="single"),
        records("ProgrammiSempliciDimmerPompe", 4, [1, 2, 2, 1, 1], DIMMED_PUMPS,
                [[0, 8 * 60, 20 * 60, 0x7F, 60]]),
        records("DescrizioneErroreDimmerPompe", 5, [20], 1, [["No error"]]),
    ]
    return unit("Stream pumps", DIMMABLE_PUMP, 0x8001, 263, [1, 2], items)


# The older controller's system: a power unit at 0, and an entry for one at 1
# that is not on the line.
OLDER_SLAVE_COUNT = 12
OLDER_CONTROLLER = OLDER_SLAVE_COUNT  # just above the slave range, which keeps a search short
OLDER_POWER_UNITS = [(0, 6), (1, 4)]  # (address, outputs)
OLDER_PRESENT_POWER_UNIT = 0


def older_controller():
    slave_ids = [FREE] * OLDER_SLAVE_COUNT
    for address, _ in OLDER_POWER_UNITS:
        slave_ids[address] = 1
    # 2-byte entries: the address first, then the output count.
    power_entries = [[address, outputs] for address, outputs in OLDER_POWER_UNITS]
    names = [["Controller", OLDER_CONTROLLER, 0], ["Main strip", 0, 0], ["-", 1, 0], ["", 1, 1],
             ["Old lamp", 0, 3], ["Lamp", 0, 3]]
    items = [
        item("IdentificativiSlave", 2, 1, columns=OLDER_SLAVE_COUNT, values=slave_ids),
        records("NomiDispositivi", 4, [22, 1, 1], 8, free_entries(names, 8, ["-", FREE, 0])),
        records("DefinizioneCiabatte", 10, [1, 1], 4, free_entries(power_entries, 4, [FREE, 0])),
        records("DefinizioneSensori", 11, [1, 1, 1], 4, free_entries([], 4, [FREE, FREE, FREE])),
        item("UsciteManuale", 17, 1, "matrix", 2, 4, values=[0] * 8),
        item("StatoUsciteManuale", 18, 1, "matrix", 2, 4, values=[0] * 8),
        records("DefinizionePompe", 29, [1, 1, 1], 2, free_entries([], 2, [0, FREE, 0])),
        # Key words: bits 13-15 the type, bits 0-12 the time in seconds.
        item("ShortCutTasti", 31, 2, columns=4, values=[0x2384, 0x2000 | 600, 0x4000, 0]),
        records("UsciteShortCut", 32, [1, 1], 4, [[0, 0x01], [0, 0x02]]),
        item("NomeShortCut", 33, 1, "matrix", 16, 4, text="Feed"),
        records("ProgrammiBlackOut", 34, [2, 2, 1], 4, [[60, 600, 0x01]]),
        item("ContatoriBlackOut", 35, 1, columns=4, values=[0, 0, 0, 0]),
    ]
    # The application and the boot loader report different hardware bytes, so
    # that a reader shows which of the two it took.
    return unit("Controller", OLDER_CONTROLLER, 0x1002, 256, [6, 40], items, runsBus=True,
                echoByte=True, hardwareRevision=0x31,
                bootLoader={"status": 0, "hardwareKind": 0x30, "version": [1, 1],
                            "nextVersion": [6, 41]})


def older_system():
    address, outputs = OLDER_POWER_UNITS[OLDER_PRESENT_POWER_UNIT]
    return {"system": "Older controller",
            "units": [older_controller(), power_unit(0, address, outputs)]}


# The one-programme system: a power unit at 0, the temperature probe at 4
# that the programme reads, a pH probe at 5 that it does not, the dosing pumps
# at 6 and the SMS module at 19.
PROGRAMME_POWER_UNIT = (0, 4)  # (address, outputs)
PROGRAMME_SENSOR_UNITS = {4: [0], 5: [1]}
PROGRAMME_SLOTS = 4
PROGRAMME_ROWS = 4
PROGRAMME_REFERENCE = 250  # 25.0 degC; the probe reads 25.3
NO_DOSE_YET = 0xFFFF


def programme_controller():
    slave_ids = [FREE] * SLAVE_COUNT
    power_address, outputs = PROGRAMME_POWER_UNIT
    slave_ids[power_address] = 1
    for address in PROGRAMME_SENSOR_UNITS:
        slave_ids[address] = 2
    slave_ids[DOSING_PUMP] = 3
    slave_ids[SMS] = 4
    sensors = [[kind, address, probe] for address, kinds in PROGRAMME_SENSOR_UNITS.items()
               for probe, kind in enumerate(kinds)]
    slots = [0] + [FREE_SLOT] * (PROGRAMME_SLOTS - 1)
    # Programme 0 while the temperature (sensor entry 0) is above the
    # reference: output 1 of the power unit (off until then) on, 12 ml on
    # pump 1 every 60 s.
    relations = [[0, 0, 1, PROGRAMME_REFERENCE, 0, 0, 0]]
    items = [
        item("IdentificativiSlave", 2, 1, columns=SLAVE_COUNT, values=slave_ids),
        records("DefinizioneCiabatte", 10, [1, 1, 1], 4,
                free_entries([[outputs, power_address, 0]], 4, [0, FREE, 0])),
        records("DefinizioneSensori", 11, [1, 1, 1], 4,
                free_entries(sensors, 4, [FREE, FREE, FREE])),
        item("UsciteManuale", 17, 1, "matrix", 2, 4, values=[0] * 8),
        item("StatoUsciteManuale", 18, 1, "matrix", 2, 4, values=[0] * 8),
        records("AllarmeSensore", 20, [1, 2, 2], 4, [[0, 0, 0]] * len(sensors)),
        item("UnitaMisuraSensore", 24, 1, columns=4, values=[0] * 4),
        records("DefinizionePompe", 29, [1, 1, 1], 4,
                free_entries([[PUMPS, DOSING_PUMP, 0]], 4, [0, FREE, 0])),
        records("DefinizioneModuloSMS", 37, [1, 1, 1], 1, [[0, SMS, 0]], shape="single"),
        item("TempoProgrammiComplessi", 43, 2, columns=PROGRAMME_SLOTS, values=slots),
        records("RelazioniProgrammiComplessi", 44, [1, 1, 1, 2, 2, 1, 2], PROGRAMME_ROWS,
                free_entries(relations, PROGRAMME_ROWS, [FREE, FREE, 0, 0, 0, 0, 0])),
        records("UsciteProgrammiComplessi", 45, [1, 1, 1], PROGRAMME_ROWS,
                free_entries([[0, 0, 0x80 | 1]], PROGRAMME_ROWS, [FREE, FREE, FREE])),
        records("PompeProgrammiComplessi", 46, [1, 1, 1, 2, 2], PROGRAMME_ROWS,
                free_entries([[0, 0, 1, 12, 60]], PROGRAMME_ROWS, [FREE, FREE, FREE, 0, 0xFFFF])),
        # No dose yet: the programme doses as soon as it runs.
        *complex_counters(PROGRAMME_SLOTS, PROGRAMME_ROWS, NO_DOSE_YET),
        item("ValoriSensoriLetti", 53, 1, columns=4, values=[0] * 4),
    ]
    return unit("Controller", CONTROLLER, 0x1003, 256, [7, 16], items, runsBus=True,
                echoByte=True, wideIndex=True, programVersions=[[0, 1]])


def programme_system():
    address, outputs = PROGRAMME_POWER_UNIT
    units = [programme_controller(), power_unit(0, address, outputs)]
    units += [sensor_unit(i, a, k) for i, (a, k) in enumerate(PROGRAMME_SENSOR_UNITS.items())]
    units += [dosing_pump(), sms_module()]
    return {"system": "One complex programme", "units": units}


def system():
    units = [controller()]
    units += [power_unit(i, a, n) for i, (a, n) in enumerate(POWER_UNITS)]
    units += [sensor_unit(i, a, k) for i, (a, k) in enumerate(SENSOR_UNITS.items())]
    units.append(dosing_pump())
    units += [dimmable_light(i, a) for i, a in enumerate(DIMMABLE_LIGHTS)]
    units.append(dimmable_pump())
    units.append(ethernet_module())
    units.append(sms_module())
    return {"system": "Full system", "units": units}


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    default = root / "tools" / "unitsim" / "fixtures"
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    fixtures = (("full-system.json", system()), ("older-controller.json", older_system()),
                ("complex-programme.json", programme_system()))
    for name, fixture in fixtures:
        (folder / name).write_text(json.dumps(fixture, indent=1) + "\n")


if __name__ == "__main__":
    main()
