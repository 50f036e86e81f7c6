// Where captions take their texts: the language library through the
// translator, each text falling back on its design text (the catalogue's
// Italian built into the program), so that a missing library or text keeps
// the design caption instead of blanking it. Without a translator the design
// texts themselves, as the windows show them before their first translation.
#pragma once

#include <QString>

class TTranslator;

namespace reefdesk {

class TCaptionTexts {
 public:
  // translator null: the design texts.
  explicit TCaptionTexts(const TTranslator* translator) : FTranslator(translator) {}

  // Text number in the current language, or its design text.
  QString Text(int number) const;
  // The same with argument in place of the first "%s".
  QString Composed(int number, const QString& argument) const;

 private:
  const TTranslator* FTranslator;
};

// Text number of translator's current language, or its design text.
QString UiText(const TTranslator& translator, int number);
QString UiComposedText(const TTranslator& translator, int number, const QString& argument);

}  // namespace reefdesk
