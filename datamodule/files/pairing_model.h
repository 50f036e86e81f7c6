// The pairs a mapping dialog sets up: one row per connected unit or probe,
// each taking one of the file's units or probes. The model keeps the rules:
// a row is offered only what fits it and what no row has chosen, a choice
// stands for the file entry itself (never for its text, which two entries
// may share), and the pairs count only once every row has its choice.
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace reefdesk::files {

// How a mapping dialog ended.
enum class TMappingResult { Ok, Cancel, Ignore };

// The texts a mapping dialog shows.
struct TMappingTexts {
  QString Caption;
  QString Explanation;
  QString ConnectedColumn;
  QString FileColumn;
  QString Ok;
  QString Ignore;
  QString Abort;
  // The object name of the explanation's label.
  QString ExplanationName = QStringLiteral("LabelAnomalieUp");
};

class TPairingModel {
 public:
  // No choice: the empty first entry of every pick list.
  static constexpr int kNoChoice = -1;
  // Whether the file entry choiceSource fits the connected entry rowSource.
  using TFits = std::function<bool(int rowSource, int choiceSource)>;

  explicit TPairingModel(TFits fits) : FFits(std::move(fits)) {}

  // source: the caller's number for the connected or file entry.
  void AddRow(const QString& key, int source) { FRows.push_back({key, source, kNoChoice}); }
  void AddChoice(const QString& text, int source) { FChoices.push_back({text, source}); }

  int RowCount() const { return static_cast<int>(FRows.size()); }
  const QString& RowKey(int row) const { return FRows.at(static_cast<std::size_t>(row)).Key; }
  int RowSource(int row) const { return FRows.at(static_cast<std::size_t>(row)).Source; }
  int ChoiceCount() const { return static_cast<int>(FChoices.size()); }
  const QString& ChoiceText(int choice) const {
    return FChoices.at(static_cast<std::size_t>(choice)).Text;
  }
  int ChoiceSource(int choice) const {
    return FChoices.at(static_cast<std::size_t>(choice)).Source;
  }

  // The choices the row may take, in list order: those that fit it and that
  // no row, itself included, has chosen.
  std::vector<int> Offered(int row) const;
  int Chosen(int row) const { return FRows.at(static_cast<std::size_t>(row)).Choice; }
  // Sets the row's choice; kNoChoice clears it. A choice the row is not
  // offered is refused (false).
  bool Choose(int row, int choice);
  // Every row has a choice (also true without rows).
  bool Complete() const;
  // (row source, choice source) of every row with a choice, in row order.
  std::vector<std::pair<int, int>> Pairs() const;

 private:
  struct TRow {
    QString Key;
    int Source;
    int Choice;
  };
  struct TChoice {
    QString Text;
    int Source;
  };
  bool ChosenByAnyRow(int choice) const;

  TFits FFits;
  std::vector<TRow> FRows;
  std::vector<TChoice> FChoices;
};

// How the data module shows a mapping dialog over a model; the program
// implements it with its dialog, tests answer it themselves.
class TMappingDialogs {
 public:
  virtual ~TMappingDialogs() = default;
  virtual TMappingResult RunMapping(TPairingModel& model, const TMappingTexts& texts) = 0;
};

}  // namespace reefdesk::files
