#include "caption_texts.h"

#include "design_texts.h"
#include "translator/translator.h"

namespace reefdesk {

namespace {

// A translator without a library: every text misses and takes its design
// text, composed the way the translator composes.
const TTranslator& DesignTranslator() {
  static const TTranslator translator;
  return translator;
}

}  // namespace

QString TCaptionTexts::Text(int number) const {
  return UiText(FTranslator ? *FTranslator : DesignTranslator(), number);
}

QString TCaptionTexts::Composed(int number, const QString& argument) const {
  return UiComposedText(FTranslator ? *FTranslator : DesignTranslator(), number, argument);
}

QString UiText(const TTranslator& translator, int number) {
  return translator.GetString(number, DesignText(number));
}

QString UiComposedText(const TTranslator& translator, int number, const QString& argument) {
  return translator.GetComposedString(number, DesignText(number), argument);
}

}  // namespace reefdesk
