/*
 * Writes the mail texts into a "Mail" element and turns such an element into a list of writes.
 * Both directions go through kElements, which links each text number to its element name.
 */
#include "mail_texts_node.h"

#include <QDomDocument>

namespace reefdesk::memories {

namespace {

const QString kMail = QStringLiteral("Mail");

struct TMailTextElement {
  int Text;
  const char* Name;
};

// The order in which files carry the texts.
constexpr std::array<TMailTextElement, kMailTextCount> kElements{{
    {mtSender, "Sender"},
    {mtSubjectStartAlarm, "SubjStartAlarm"},
    {mtSubjectEndAlarm, "SubjEndAlarm"},
    {mtTextStartAlarm, "TextStartAlarm"},
    {mtTextEndAlarm, "TextEndAlarm"},
    {mtRecipients, "Recipients"},
    {mtUserName, "UserName"},
    {mtPassword, "Password"},
    {mtSubjectPeriodic, "SubjPeriodic"},
}};

}  // namespace

// The element is passed by value, but a QDomElement refers to a shared node, so the caller's
// document changes.
void AppendMailTextsElement(QDomElement customData, const TMailTexts& texts) {
  QDomDocument document = customData.ownerDocument();
  QDomElement mail = document.createElement(kMail);
  customData.appendChild(mail);
  for (const TMailTextElement& element : kElements) {
    const std::optional<QString>& text = texts[static_cast<std::size_t>(element.Text)];
    // A text without a value gets no element, while an empty one does; loading tells the two
    // apart.
    if (!text) continue;
    QDomElement child = document.createElement(QString::fromLatin1(element.Name));
    child.appendChild(document.createTextNode(*text));
    mail.appendChild(child);
  }
}

std::vector<std::pair<int, QString>> MailTextWritesOnLoad(const QDomElement& customData) {
  std::vector<std::pair<int, QString>> writes;
  const QDomElement mail = customData.firstChildElement(kMail);
  std::vector<std::pair<int, QDomElement>> present;
  for (const TMailTextElement& element : kElements) {
    const QDomElement child =
        mail.isNull() ? QDomElement() : mail.firstChildElement(QString::fromLatin1(element.Name));
    // Without a "Mail" element every text gets an empty write; with one, a text whose element is
    // absent gets none.
    if (mail.isNull() || !child.isNull()) writes.emplace_back(element.Text, QString());
    if (!child.isNull()) present.emplace_back(element.Text, child);
  }
  // Contents follow after all the empty writes. A sender "a" and an empty recipients element give
  // (0, ""), (1, ""), (0, "a").
  for (const auto& [text, child] : present)
    if (!child.text().isEmpty()) writes.emplace_back(text, child.text());
  return writes;
}

}  // namespace reefdesk::memories
