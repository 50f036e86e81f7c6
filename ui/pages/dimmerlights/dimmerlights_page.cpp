#include "dimmerlights_page.h"

#include <QVBoxLayout>

#include "TChartEx.h"

namespace reefdesk {

TDimmerLightPage::TDimmerLightPage(QWidget* parent)
    : TPage(QStringLiteral("TabDimmerLuce"), parent),
      FPageControlDimmerLuce(MakeNamed<QTabWidget>("PageControlDimmerLuce", this)),
      FScrollBoxProgrammi(
          MakeNamed<QScrollArea>("ScrollBoxProgrammiComplessiDimmerLuce", nullptr)) {
  auto* complexPrograms = MakeNamed<QWidget>("TabProgrammiComplessiDimmerLuce", nullptr);
  auto* sheetLayout = new QVBoxLayout(complexPrograms);
  sheetLayout->addWidget(FScrollBoxProgrammi);
  FScrollBoxProgrammi->setWidgetResizable(true);
  FScrollBoxProgrammi->setWidget(new QWidget);
  new QVBoxLayout(FScrollBoxProgrammi->widget());
  FPageControlDimmerLuce->addTab(MakeNamed<QWidget>("TabImpostazioniDimmerLuce", nullptr),
                                 QString());
  FPageControlDimmerLuce->addTab(complexPrograms, QString());
  FPageControlDimmerLuce->addTab(MakeNamed<QWidget>("TabProgrammiSempliciDimmerLuce", nullptr),
                                 QString());
  FPageControlDimmerLuce->addTab(MakeNamed<QWidget>("TabLunaDimmerLuce", nullptr), QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPageControlDimmerLuce);
}

bool TDimmerLightPage::LightChartsVisible() const {
  return FPageControlDimmerLuce->isVisible() && FScrollBoxProgrammi->isVisible();
}

TChartEx* TDimmerLightPage::FindLightChart(int unit, int channel) const {
  if (unit < 0 || channel < 0) return nullptr;
  const int tag = unit * 256 + channel;
  for (QObject* child : FScrollBoxProgrammi->widget()->children()) {
    auto* panel = qobject_cast<QWidget*>(child);
    if (!panel) continue;
    const QList<QWidget*> controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    auto* chart = controls.isEmpty() ? nullptr : qobject_cast<TChartEx*>(controls.first());
    if (chart && chart->property("Tag").toInt() == tag) return chart;
  }
  return nullptr;
}

bool TDimmerLightPage::ChartProgNeonMouseWheel(TChartEx* chart, int wheelDelta) const {
  if (!chart) return false;
  chart->Model().ZoomPercent(wheelDelta >= 1 ? 110 : 90);
  chart->Refresh();
  return true;
}

void TDimmerLightPage::SetupLightChart(std::uint8_t) {}

}  // namespace reefdesk
