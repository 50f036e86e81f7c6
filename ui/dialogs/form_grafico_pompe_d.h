// TFormGraficoPompeD: the editor of one dimmable-pump programme. Its period
// of the day on top, one chart per record (a pump's trapezoid profile) in a
// scroll box, and the side panel of the selected record. Outside editing the
// user selects a chart, zooms it, inserts, deletes or starts editing a
// record; while editing he drags the chart's points or types the values and
// confirms the record into the data module's programme cache. Save sets the
// programme's period and closes with OK; the page then writes the cache to
// the units (and rereads it from them after Cancel).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "TNumericEditEx.h"
#include "page_messages.h"
#include "pump_profile.h"
#include "pump_profile_chart.h"

namespace reefdesk {

class THydroDataModule;

class TFormGraficoPompeD : public QDialog {
 public:
  static constexpr int kNewProgram = 0;
  static constexpr int kModifyProgram = 1;
  static constexpr int kNone = 255;

  TFormGraficoPompeD(QWidget* owner, THydroDataModule& module, int mode, const QString& caption,
                     int program);

  // The charts, in cache order.
  const std::vector<TPumpProfileChart*>& Charts() const { return FCharts; }
  bool Editing() const { return FEditing; }
  double ExtendFactor() const { return FExtendFactor; }
  QAction& DialogAction(const char* name) const;

  QCheckBox& CheckGiornoInteroPompeD() const { return *FWholeDay; }
  QTimeEdit& TimeInizio() const { return *FStart; }
  QTimeEdit& TimeFine() const { return *FEnd; }
  QComboBox& ComboPompa() const { return *FComboPompa; }
  QComboBox& ComboTipo() const { return *FComboTipo; }
  TNumericEditEx& EditPotenzaMinima() const { return *FEditMin; }
  TNumericEditEx& EditPotenzaMassima() const { return *FEditMax; }
  QTimeEdit& DateTimeSalita() const { return *FRise; }
  QTimeEdit& DateTimeMassimo() const { return *FHold; }
  QTimeEdit& DateTimeDiscesa() const { return *FFall; }
  QPushButton& ButtonConfermaPompa() const { return *FSave; }
  QPushButton& ButtonAnnullaPompa() const { return *FExit; }

  void CheckGiornoInteroPompeDClick();
  void ComboPompaChange();
  void ComboTipoChange();
  void EditPotenzaMinimaExit() { LowLevelToZero(*FEditMin); }
  void EditPotenzaMassimaExit() { LowLevelToZero(*FEditMax); }
  void ActionInsertPompaDExecute();
  void ActionDeletePompaDExecute();
  void ActionModifyPompaDExecute();
  void ActionConfirmNewPompaDExecute();
  void ActionCancelNewPompaDExecute();
  void ButtonConfermaPompaClick();
  // Selects chart (none: the selected record's, else the first).
  void ChartProgPompaClick(TPumpProfileChart* chart);

  void BuildProgramCharts(int record);
  void LoadRecordIntoEditors();
  void SetEditingMode(bool editing);
  // The index of the chart showing record, kNone none.
  int FindChartOfRecord(int record) const;
  TPumpProfileChart* FindSelectedChart() const;
  std::optional<dimmers::TDimmerPumpProgram> BuildRecordFromEditors();
  void UpdateEditorsFromChart(TPumpProfileChart& chart);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void ApplyTexts();
  TPageMessages Messages() const;
  std::vector<dimmers::TDimmerPumpProgram> ProgramRecords() const;
  void RebuildFreePumps();
  // The unit's limits: its MinPercentage (0 on hardware revision 1) and
  // MaxPercentage; the unit is made current for the moment.
  struct TUnitLimits {
    int Min = 0;
    int Max = 100;
    int MinPercentage = 0;
    bool RevisionOne = false;
  };
  TUnitLimits UnitLimits(int unit);
  QString PumpName(int unit, int pump);
  void DragOver(TPumpProfileChart& chart, int index, double x, double y);
  void EndDrag(TPumpProfileChart& chart);
  void Hover(TPumpProfileChart& chart, int index);
  void LowLevelToZero(TNumericEditEx& edit);
  void SelectNeighbour(int step);
  void UpdateInsertAction();

  THydroDataModule& FModule;
  bool FEditing = false;
  int FProgram;
  int FFirstRecord = kNone;
  int FProgramRecords = 0;
  double FCycleEnd = 0;
  double FOriginalCycleEnd = 0;
  double FExtendFactor = 0.01;
  bool FLoadingRecord = false;
  std::vector<int> FFreePumps;  // unit << 8 | pump
  std::vector<TPumpProfileChart*> FCharts;
  dimmerpumps::TProfile FBackup;

  QWidget* FPanelTempo = nullptr;
  QCheckBox* FWholeDay = nullptr;
  QLabel* FLabelDa = nullptr;
  QLabel* FLabelA = nullptr;
  QTimeEdit* FStart = nullptr;
  QTimeEdit* FEnd = nullptr;
  QScrollArea* FScrollBox = nullptr;
  QWidget* FChartArea = nullptr;
  QVBoxLayout* FChartLayout = nullptr;
  QWidget* FSidePanel = nullptr;
  QComboBox* FComboPompa = nullptr;
  QComboBox* FComboTipo = nullptr;
  TNumericEditEx* FEditMin = nullptr;
  TNumericEditEx* FEditMax = nullptr;
  QTimeEdit* FRise = nullptr;
  QTimeEdit* FHold = nullptr;
  QTimeEdit* FFall = nullptr;
  std::vector<QWidget*> FRampControls;  // labels and pickers of rise, hold, fall
  QStackedWidget* FButtonPages = nullptr;
  QWidget* FBottomPanel = nullptr;
  QPushButton* FSave = nullptr;
  QPushButton* FExit = nullptr;
  QLabel* FHintNewProgram = nullptr;
};

}  // namespace reefdesk
