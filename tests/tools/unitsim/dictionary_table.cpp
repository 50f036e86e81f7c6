/*
 * Tables of item descriptions for eight kinds of unit, numbered 256 to 263, each kind paired with
 * the constexpr array of its items. dictionary() is the one way in from outside: it returns a view
 * of the list of kinds, and a caller goes on from a kind to its items. Item numbers start again at
 * 0 in each table, so 0 is TempoScroll under 256 but NUscite under 257; an item is identified by
 * kind and number together. Nothing is computed or changed at run time, so there is no order of
 * calls to keep.
 */
#include "dictionary_table.h"

#include <array>

namespace unitsim::testing {

namespace {

// One-letter names keep each item on a single row; the unnamed namespace keeps them out of other
// translation units. In all the tables, a row with S has 1 as its fifth value.
constexpr Form S = Form::kSingle;
// Used by a single row, FileSystemVersion of the Ethernet module, which has 2 as its fifth value.
constexpr Form V = Form::kVector;
// The fifth value varies with this form: it is 1 in most rows, but 4, 6 or 32 in some rows of the
// Ethernet module. The form therefore does not tell that number, and a new row must state it.
constexpr Form U = Form::kUnit;

// The values are positional, and the two flags at the end have the same type, so exchanging them
// still compiles. Rows stand in rising order of their number, but the number is not the row's
// index: 5, 41, 47, 49 and 50 are not used, so LinguaAttuale, number 7, is at index 6. Look an
// item up by its number, not by its position. The array's length is deduced from the rows, so
// adding one needs no count to be changed.
constexpr std::array kController{
    DictionaryItem{"TempoScroll", 0, 1, S, 1, false, false},
    DictionaryItem{"Agenda", 1, 6, U, 1, true, false},
    DictionaryItem{"IdentificativiSlave", 2, 1, U, 1, false, false},
    DictionaryItem{"MessaggiAgendaStruct", 3, 22, U, 1, true, false},
    DictionaryItem{"NomiDispositivi", 4, 24, U, 1, true, false},
    DictionaryItem{"StringhePerLingua", 6, 2, S, 1, false, false},
    DictionaryItem{"LinguaAttuale", 7, 1, S, 1, false, false},
    DictionaryItem{"PuntatoriLingue", 8, 1, U, 1, false, false},
    DictionaryItem{"CharSet", 9, 1, U, 1, false, false},
    DictionaryItem{"DefinizioneCiabatte", 10, 3, U, 1, true, false},
    DictionaryItem{"DefinizioneSensori", 11, 3, U, 1, true, false},
    DictionaryItem{"SemicicloMareaM", 12, 2, S, 1, false, false},
    DictionaryItem{"OffsetMareaM", 13, 2, S, 1, false, false},
    DictionaryItem{"TempoAccensioneEstivoM", 14, 1, S, 1, false, false},
    DictionaryItem{"TempoOffBlackOutM", 15, 2, S, 1, false, false},
    DictionaryItem{"TempoPerBlackOut", 16, 2, S, 1, false, false},
    DictionaryItem{"UsciteManuale", 17, 1, U, 1, false, false},
    DictionaryItem{"StatoUsciteManuale", 18, 1, U, 1, false, false},
    DictionaryItem{"DispositivoTimer", 19, 1, S, 1, false, false},
    DictionaryItem{"AllarmeSensore", 20, 5, U, 1, true, false},
    DictionaryItem{"ProgrammiUscite", 21, 7, U, 1, true, false},
    DictionaryItem{"UsciteProgrammiSensori", 22, 2, U, 1, true, false},
    DictionaryItem{"CurveRiferimenti", 23, 1, U, 1, false, false},
    DictionaryItem{"UnitaMisuraSensore", 24, 1, U, 1, false, false},
    DictionaryItem{"OreCampionamento", 25, 1, U, 1, false, false},
    DictionaryItem{"DutyContrastoLCD", 26, 1, S, 1, false, false},
    DictionaryItem{"DutyLuminositaLCD", 27, 1, S, 1, false, false},
    DictionaryItem{"GestioneDisplay", 28, 1, S, 1, false, false},
    DictionaryItem{"DefinizionePompe", 29, 3, U, 1, true, false},
    DictionaryItem{"PinBloccoTastiera", 30, 1, U, 1, false, false},
    DictionaryItem{"ShortCutTasti", 31, 1, U, 1, false, false},
    DictionaryItem{"UsciteShortCut", 32, 2, U, 1, true, false},
    DictionaryItem{"NomeShortCut", 33, 1, U, 1, false, false},
    DictionaryItem{"ProgrammiBlackOut", 34, 5, U, 1, true, false},
    DictionaryItem{"ContatoriBlackOut", 35, 1, U, 1, false, false},
    DictionaryItem{"IdentificativiLingue", 36, 1, U, 1, false, false},
    DictionaryItem{"DefinizioneModuloSMS", 37, 3, S, 1, true, false},
    DictionaryItem{"SensoriPerAllarmeSMS", 38, 1, U, 1, false, false},
    DictionaryItem{"DefinizioneDimmerLuce", 39, 3, U, 1, true, false},
    DictionaryItem{"DefinizioneModuloEthernet", 40, 3, S, 1, true, false},
    DictionaryItem{"ShortCutTastiNEW", 42, 3, U, 1, true, false},
    DictionaryItem{"TempoProgrammiComplessi", 43, 1, U, 1, false, false},
    DictionaryItem{"RelazioniProgrammiComplessi", 44, 10, U, 1, true, false},
    DictionaryItem{"UsciteProgrammiComplessi", 45, 3, U, 1, true, false},
    DictionaryItem{"PompeProgrammiComplessi", 46, 7, U, 1, true, false},
    DictionaryItem{"TipiSensoriPerMail", 48, 1, U, 1, false, false},
    DictionaryItem{"ContatoriAttivazioneXY", 51, 1, U, 1, false, false},
    DictionaryItem{"ContatoriDosaggiXY", 52, 1, U, 1, false, false},
    DictionaryItem{"ValoriSensoriLetti", 53, 1, U, 1, false, false},
    DictionaryItem{"DebugBatteria", 54, 3, U, 1, true, false},
    DictionaryItem{"LanguageVersion", 55, 2, S, 1, false, false},
    DictionaryItem{"TempoValiditaXY", 56, 4, U, 1, true, false},
    DictionaryItem{"NomiSequenze", 57, 1, U, 1, false, false},
    DictionaryItem{"DefinizioneSequenze", 58, 6, U, 1, true, false},
    DictionaryItem{"CurrentSequence", 59, 1, S, 1, false, false},
    DictionaryItem{"PresaLuce", 60, 2, U, 1, true, false},
    DictionaryItem{"LuneLuceAbilitate", 61, 1, U, 1, false, false},
    DictionaryItem{"DefinizioneDimmerPompe", 62, 3, U, 1, true, false},
    DictionaryItem{"TempoAttesa", 63, 1, U, 1, false, false},
    DictionaryItem{"DimmerLuceManuale", 64, 1, U, 1, false, false},
    DictionaryItem{"DimmerPompeManuale", 65, 1, U, 1, false, false},
    DictionaryItem{"DimmerXYTastiFunzione", 66, 4, U, 1, true, false},
    DictionaryItem{"UsciteDimmerLuceONOFF", 67, 1, U, 1, false, false},
};

// Numbers run from 0 to 14 without a gap. Two-byte-wide entries show why the first flag is written
// out in each row: SemicicloMareaC and UsciteEffettoMarea both have 2 as their third value, yet
// the flag is false for the first and true for the second.
constexpr std::array kPowerUnit{
    DictionaryItem{"NUscite", 0, 1, S, 1, false, false},
    DictionaryItem{"StatoUscite", 1, 1, U, 1, false, false},
    DictionaryItem{"SemicicloMareaC", 2, 2, S, 1, false, false},
    DictionaryItem{"UsciteEffettoMarea", 3, 2, U, 1, true, false},
    DictionaryItem{"ProgrammiOrari", 4, 10, U, 1, true, false},
    DictionaryItem{"StatoUsciteC", 5, 1, U, 1, false, false},
    DictionaryItem{"OffsetMareaC", 6, 2, S, 1, false, false},
    DictionaryItem{"TempoAccensioneEstivoC", 7, 1, S, 1, false, false},
    DictionaryItem{"UsciteEstivo", 8, 1, U, 1, false, false},
    DictionaryItem{"UsciteBlackOut", 9, 1, U, 1, false, false},
    DictionaryItem{"TempoOffBlackOutC", 10, 2, S, 1, false, false},
    DictionaryItem{"StatoUsciteEstivo", 11, 1, U, 1, false, false},
    DictionaryItem{"StatoUsciteBlackOut", 12, 1, U, 1, false, false},
    DictionaryItem{"UsciteInBlackOut", 13, 1, U, 1, false, false},
    DictionaryItem{"ProgrammiEffettoOnda", 14, 14, U, 1, true, false},
};

// Numbers 7 and 8 are not used, so TempDensita, number 9, is at index 7. It is one of two rows in
// all the tables with the last flag set; the other is LivelloBatteria of the SMS module. The first
// flag cannot be worked out from the third value and the form: IntervalloTraCampionamenti has 3
// and U with the flag false, while DefinizionePompe of the controller has the same two with the
// flag true.
constexpr std::array kSensorUnit{
    DictionaryItem{"ValoreSensore", 0, 1, U, 1, false, false},
    DictionaryItem{"TipoSonde", 1, 1, U, 1, false, false},
    DictionaryItem{"IstantiCampionamento", 2, 7, U, 1, true, false},
    DictionaryItem{"IntervalloTraCampionamenti", 3, 3, U, 1, false, false},
    DictionaryItem{"Filtraggio", 4, 1, U, 1, false, false},
    DictionaryItem{"TempoCampionamento", 5, 2, U, 1, false, false},
    DictionaryItem{"StatoDigitale", 6, 1, U, 1, false, false},
    DictionaryItem{"TempDensita", 9, 2, U, 1, false, true},
    DictionaryItem{"Misura1", 10, 1, U, 1, false, false},
    DictionaryItem{"Misura2", 11, 1, U, 1, false, false},
};

// Numbers run from 0 to 9 without a gap. ConfigDosatore shows that a row of form S can have the
// first flag set too; here its third value is 5.
constexpr std::array kDosingPumpUnit{
    DictionaryItem{"NumeroPompe", 0, 1, S, 1, false, false},
    DictionaryItem{"DoseManuale", 1, 1, U, 1, false, false},
    DictionaryItem{"TempoAgitazione", 2, 4, U, 1, true, false},
    DictionaryItem{"ValoreCalibrazione", 3, 1, U, 1, false, false},
    DictionaryItem{"ProgrammiPompe", 4, 11, U, 1, true, false},
    DictionaryItem{"StatoPompa", 5, 1, U, 1, false, false},
    DictionaryItem{"MaxMillilitri", 6, 1, U, 1, false, false},
    DictionaryItem{"ConfigDosatore", 7, 5, S, 1, true, false},
    DictionaryItem{"SecondiAgitazioneManuale", 8, 1, U, 1, false, false},
    DictionaryItem{"AbilitazionePompe", 9, 1, U, 1, false, false},
};

// BandaGSM has the first flag set although its third value is 1, the one such row in all the
// tables, so code that uses the flag must not take it to imply a larger value there.
// LivelloBatteria has the last flag set and the first one clear; no row in any table sets both.
constexpr std::array kSmsModule{
    DictionaryItem{"StatoSMS", 0, 5, U, 1, true, false},
    DictionaryItem{"SimPIN", 1, 7, U, 1, true, false},
    DictionaryItem{"NumeroCentroMessaggi", 2, 21, U, 1, true, false},
    DictionaryItem{"DestinatariSMS", 3, 21, U, 1, true, false},
    DictionaryItem{"BandaGSM", 4, 1, U, 1, true, false},
    DictionaryItem{"PuntatoriStringhe", 5, 1, U, 1, false, false},
    DictionaryItem{"StringhPerLingua", 6, 2, S, 1, false, false},
    DictionaryItem{"LinguaCorrente", 7, 1, S, 1, false, false},
    DictionaryItem{"PuntatoriLingua", 8, 2, U, 1, false, false},
    DictionaryItem{"DatoCharset", 9, 1, U, 1, false, false},
    DictionaryItem{"MaxNumeroLingue", 10, 1, S, 1, false, false},
    DictionaryItem{"NumeroLingue", 11, 1, S, 1, false, false},
    DictionaryItem{"SimPUK", 12, 9, U, 1, true, false},
    DictionaryItem{"VersioneMemoria", 13, 2, U, 1, false, false},
    DictionaryItem{"NumeroTelefono", 14, 21, U, 1, true, false},
    DictionaryItem{"DatoErrorMessaggioContr", 15, 1, U, 1, false, false},
    DictionaryItem{"IDLastSMS", 16, 1, U, 1, false, false},
    DictionaryItem{"SimID", 17, 25, U, 1, true, false},
    DictionaryItem{"VersioneSiemens", 18, 1, U, 1, false, false},
    DictionaryItem{"OperatoreTel", 19, 1, U, 1, false, false},
    DictionaryItem{"ParametriErrGSM", 20, 8, U, 1, true, false},
    DictionaryItem{"LivelloBatteria", 21, 2, U, 1, false, true},
};

// The third value reaches its highest here, 60 for ProgrammiCanaleDimmerLuce. Three rows share 2
// and U but differ in the first flag: it is true for StatoCanaleDimmerLuce and
// StatoLunaDimmerLuce, false for LunaOffsetDimmerLuce.
constexpr std::array kDimmableLightModule{
    DictionaryItem{"StatoCanaleDimmerLuce", 0, 2, U, 1, true, false},
    DictionaryItem{"NumeroUsciteDimmerLuce", 1, 3, S, 1, true, false},
    DictionaryItem{"CanaleManualeDimmerLuce", 2, 1, U, 1, false, false},
    DictionaryItem{"ProgrammiCanaleDimmerLuce", 3, 60, U, 1, true, false},
    DictionaryItem{"LunaAbilitaDimmerLuce", 4, 1, U, 1, false, false},
    DictionaryItem{"LunaOffsetDimmerLuce", 5, 2, U, 1, false, false},
    DictionaryItem{"StatoLunaDimmerLuce", 6, 2, U, 1, true, false},
    DictionaryItem{"LunaManualeDimmerLuce", 7, 1, U, 1, false, false},
    DictionaryItem{"MezzogiornoDimmerLuce", 8, 2, S, 1, false, false},
    DictionaryItem{"ProgrammiCanaleSempliciDimmerLuce", 9, 9, S, 1, true, false},
    DictionaryItem{"VelocitaVentolaDimmerLuce", 10, 1, S, 1, false, false},
    DictionaryItem{"LunaManualeTimerDimmerLuce", 11, 5, U, 1, true, false},
};

// The one table where the fifth value differs from 1: 6 for MACAddress, 4 for four of the IP rows,
// 2 for FileSystemVersion and 32 for WEBPassword. Code that multiplies the third value by the
// fifth gets 1 * 6 = 6 for MACAddress and 2 * 2 = 4 for FileSystemVersion. IPSNTP has 1, unlike
// the other IP rows, so the number cannot be inferred from the name.
constexpr std::array kEthernetModule{
    DictionaryItem{"Flags", 0, 1, S, 1, false, false},
    DictionaryItem{"MACAddress", 1, 1, U, 6, false, false},
    DictionaryItem{"IPAddress", 2, 1, U, 4, false, false},
    DictionaryItem{"IPSubnetMask", 3, 1, U, 4, false, false},
    DictionaryItem{"IPGateway", 4, 1, U, 4, false, false},
    DictionaryItem{"IPSMTP", 5, 1, U, 4, false, false},
    DictionaryItem{"ReservedEEPages", 6, 1, S, 1, false, false},
    DictionaryItem{"FileSystemVersion", 7, 2, V, 2, false, false},
    DictionaryItem{"WEBPassword", 8, 1, U, 32, false, false},
    DictionaryItem{"EthernetPort", 9, 2, S, 1, false, false},
    DictionaryItem{"FileSystemStartPage", 10, 2, S, 1, false, false},
    DictionaryItem{"PeriodicMailData", 11, 6, S, 1, true, false},
    DictionaryItem{"TestMailStatus", 12, 1, S, 1, false, false},
    DictionaryItem{"IPSNTP", 13, 1, U, 1, false, false},
    DictionaryItem{"UtcTimeOffsetTable", 14, 5, U, 1, true, false},
    DictionaryItem{"SMTPPort", 15, 2, S, 1, false, false},
};

// The shortest table, six rows numbered 0 to 5, so number and index agree. That holds for this
// table and several others, but not for the controller's or the sensor unit's.
constexpr std::array kDimmablePumpModule{
    DictionaryItem{"StatoDimmerPompe", 0, 2, U, 1, true, false},
    DictionaryItem{"ProgrammiDimmerPompe", 1, 44, U, 1, true, false},
    DictionaryItem{"DimmerPompaManuale", 2, 1, U, 1, false, false},
    DictionaryItem{"AttributiDimmerPompe", 3, 3, S, 1, true, false},
    DictionaryItem{"ProgrammiSempliciDimmerPompe", 4, 7, U, 1, true, false},
    DictionaryItem{"DescrizioneErroreDimmerPompe", 5, 20, U, 1, true, false},
};

// Pairs each kind's number with its table. The tables have different lengths and so different
// array types, yet they all fit the one DictionaryKind type. The list must come after the tables
// it names, and a new table stays out of reach until it has an entry here.
constexpr std::array kKinds{
    DictionaryKind{256, kController},     DictionaryKind{257, kPowerUnit},
    DictionaryKind{258, kSensorUnit},     DictionaryKind{259, kDosingPumpUnit},
    DictionaryKind{260, kSmsModule},      DictionaryKind{261, kDimmableLightModule},
    DictionaryKind{262, kEthernetModule}, DictionaryKind{263, kDimmablePumpModule},
};

}  // namespace

// The returned span does not own the list. It refers to an array with static storage duration, so
// it stays valid after the call and callers may keep it; its elements are const and cannot be
// changed through it.
std::span<const DictionaryKind> dictionary() { return kKinds; }

}  // namespace unitsim::testing
