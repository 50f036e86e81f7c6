/*
 * Holds two constant tables that tie objects, named by string, and cached text positions to text
 * numbers. Each table is built at the first call of its function and then shared by reference
 * until the program ends. The names have to agree with the object names set elsewhere, and the
 * compiler cannot check that.
 */
#include "frame_captions.h"

namespace reefdesk {

// A cached text carries its position from TCachedText explicitly, so the order of the rows need
// not follow the enum. In a filter, "|" separates pattern groups: "*.txt|*.bmp" has two groups and
// two text numbers, {400, 629}, while "*.bmp;*.jpg;*.jpeg" is one group with the single number
// 629.
const TCaptionTable& FrameCaptions() {
  static const TCaptionTable table = {
      Control("MenuFile", 6),
      Control("MenuImpostazioni", 8),
      Control("MenuAiuto", 9),
      CaptionHint("MenuAggiornaController", 17, 18),
      LongHint("MenuLingua", 30, 31),
      LongHint("MenuAbout", 32, 33),
      LongHint("ActionCarica", 11, 12),
      LongHint("ActionSalva", 13, 14),
      LongHint("ActionSalvaConNome", 15, 16),
      LongHint("ActionAggiornaOnLine", 328, 329),
      LongHint("ActionProgramma", 17, 18),
      LongHint("ActionProgrammaLingue", 19, 20),
      LongHint("ActionAggiornaSistema", 591, 592),
      LongHint("ActionEsci", 21, 22),
      LongHint("ActionSettingPort", 28, 29),
      LongHint("ActionSettingInternet", 330, 331),
      LongHint("ActionSettingImage", 630, 631),
      LongHint("ActionInfoSistema", 367, 368),
      LongHint("ActionHelpOnline", 405, 406),
      LongHint("ActionConnetti", 24, 25),
      LongHint("ActionDisconnetti", 26, 27),
      LongHint("ActionGrafico", 294, 295),
      LongHint("ActionVisualizzazione", 401, 402),
      Cached(kCachedConnected, 42),
      Cached(kCachedDisconnected, 43),
      Cached(kCachedVersionLabel, 44),
      Cached(kCachedProgramPrefix, 41),
      Cached(kCachedWavePrefix, 39),
      Cached(kCachedTidePrefix, 40),
      Cached(kCachedSequencePrefix, 786),
      Control("OpenDialogConf", 310),
      Filter("OpenDialogConf", {311}, "*.rdc"),
      Control("SaveDialogConf", 309),
      Filter("SaveDialogConf", {311}, "*.rdc"),
      Control("SaveDialogDati", 397),
      Filter("SaveDialogDati", {400, 629}, "*.txt|*.bmp"),
      Control("OpenPictureDialog", 628),
      Filter("OpenPictureDialog", {629}, "*.bmp;*.jpg;*.jpeg"),
  };
  return table;
}

// The 19 rows follow the order of the navigation table, whose remaining commands are
// ActionVisualizzazione and ActionGrafico, captioned in FrameCaptions, and ActionAzioni, which has
// no row in either. Both numbers are written out because they need not be neighbours, as with 762
// and 799.
const TCaptionTable& PageActionCaptions() {
  static const TCaptionTable table = {
      LongHint("ActionImpostazioni", 70, 71),
      LongHint("ActionPotenza", 72, 73),
      LongHint("ActionTastiFunzione", 410, 411),
      LongHint("ActionProgrammiXY", 634, 635),
      LongHint("ActionAgenda", 74, 75),
      LongHint("ActionPompe", 427, 428),
      LongHint("ActionTemperatura", 76, 77),
      LongHint("ActionLivello", 78, 79),
      LongHint("ActionPh", 80, 81),
      LongHint("ActionRedox", 82, 83),
      LongHint("ActionConducibilita", 84, 85),
      LongHint("ActionDensita", 86, 87),
      LongHint("ActionEthernet", 510, 511),
      LongHint("ActionAllagamento", 723, 724),
      LongHint("ActionSMS", 595, 596),
      LongHint("ActionSequenze", 762, 799),
      LongHint("ActionDimmerLuce", 817, 818),
      LongHint("ActionDimmerPompe", 899, 900),
      LongHint("ActionLight", 1081, 1084),
  };
  return table;
}

}  // namespace reefdesk
